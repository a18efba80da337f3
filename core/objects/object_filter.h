// ObjectFilter, the filter of workfile and database windows: which object
// types pass and which name patterns, edited through the "OBJ_FILTER"
// dialog (the database's easy query through "DB_EasyQuery") of the dialog
// host.
#pragma once

#include "core/objects/dialog_host.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"

class object;

constexpr int kFilterTypeCount = kTypeLink + 1;  // type codes 0 to kTypeLink
constexpr int kFilterCategoryCount = 8;
constexpr int kFilterFurtherOptions = 6;
constexpr int kFilterDialogTextSize = 256;

// The data record of the filter dialog: the eight category check boxes in
// the order 1140, 1162, 1161, 1148, 1144, 1141, 1145, 1147, the six further
// options (1156 to 1160, then 1155) and the two texts of 1146 and 1149.
struct ObFilterDialogData {
    int categories[kFilterCategoryCount] = {};
    int furtherOptions[kFilterFurtherOptions] = {};
    char nameText[kFilterDialogTextSize] = {};
    char descriptionText[kFilterDialogTextSize] = {};
};

// The record the filter dialogs run over: the data record filled in, which
// OK leaves holding the user's choices, and the window or page the filter
// belongs to. Without the window kit no dialog can be shown and editing
// answers Cancel.
struct ObjectFilterRecord : DialogRecord {
    ObFilterDialogData data;
    void* owner = nullptr;
};

class ObjectFilter {
public:
    ObjectFilter();

    // Clears every type flag (list controls then include chosen types).
    void ExcludeAll();
    // Fills the dialog record, runs the dialog ("OBJ_FILTER" when no
    // template is given, or "DB_EasyQuery") and on OK takes the choices
    // back: 1 for OK, 0 for Cancel (the filter unchanged).
    int Edit(const char* templateName, void* owner);
    // Whether the object's type is included and its name matches one of the
    // name patterns (always, when the filter passes everything).
    bool Matches(object* candidate) const;
    // The filter in words (a temporary); empty when it passes everything.
    vstring& Describe(bool withTypes) const;
    // The name filter text, preceded by "- " unless the main types are all
    // included (a temporary).
    vstring& Caption() const;

    // Sets the name filter from a text (trimmed, upper case, "*" when
    // empty) and recomputes the first pattern, the count of further
    // patterns and whether everything passes.
    void SetNameFilter(const char* text);
    void SetTypeIncluded(int typeCode, bool included);
    bool IsTypeIncluded(int typeCode) const;
    bool PassesEverything() const { return passesEverything_ != 0; }
    const vstring& NameFilter() const { return namePatterns_; }
    const vstring& DescriptionFilter() const { return descriptionPatterns_; }
    int FurtherOption(int index) const { return furtherOptions_[index]; }

private:
    void Recompute();

    int typeIncluded_[kFilterTypeCount];
    int furtherOptions_[kFilterFurtherOptions];
    char firstPattern_[25];
    int passesEverything_ = 1;
    int furtherPatternCount_ = 0;
    command namePatterns_;
    command descriptionPatterns_;
};
