// The object filter: type flags, name patterns, the dialog and the texts.
#include "core/objects/object_filter.h"

#include <cassert>
#include <cstring>

#include "core/objects/object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "core/text/temp_strings.h"

namespace {

// The categories of the dialog: the types each stands for, and the type
// whose inclusion shows it checked.
struct FilterCategory {
    // Edit shows the box checked by this type's flag alone; the other types of the category have
    // no say in it.
    int representative;
    int types[8];  // ended by -1
};
// The rows stand in the order of ObFilterDialogData::categories, because Edit uses one index for
// both. Edit's loop over the types stops only at -1; the equation row already fills its 8 places
// with seven types and that mark, so another type there needs a larger array.
constexpr FilterCategory kCategories[kFilterCategoryCount] = {
    {kTypeSeries, {kTypeSeries, -1}},                                                  // 1140 Series
    {kTypeAlpha, {kTypeAlpha, -1}},                                                    // 1162 Alphas
    {kTypeLink, {kTypeLink, -1}},                                                      // 1161 Links
    {kTypeGroup, {kTypeValmap, kTypeSample, kTypeGroup, -1}},                          // 1148
    {kTypeGraph, {kTypeSpool, kTypeText, kTypeTable, kTypeGraph, -1}},                 // 1144
    {kTypeEquation,
     {kTypeFactor, kTypeLogl, kTypeSspace, kTypePool, kTypeVar, kTypeSystem, kTypeEquation, -1}},  // 1141
    {kTypeMatrix, {kTypeVector, kTypeCoef, kTypeSym, kTypeScalar, kTypeMatrix, -1}},  // 1145
    {kTypeModel, {kTypeModel, -1}},                                                    // 1147 Models
};
constexpr int kInitialFurtherOptions[kFilterFurtherOptions] = {1, 0, 0, 0, 1, 0};

// Copies a text into a fixed buffer, cutting what does not fit.
void CopyBounded(char* buffer, int size, const char* text) {
    // size must be at least 1, for the NUL. With size 25, a text of 30 characters keeps its first
    // 24.
    int n = static_cast<int>(std::strlen(text));
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// Trimmed, upper case, "*" when empty.
void NormaliseFilterText(vstring& text, const char* typed) {
    // Trimming comes before the test for empty, so a text of blanks alone also becomes "*".
    text.AssignFromChars(typed);
    text.Trim();
    text.MakeUpperAll();
    if (text.IsEmpty()) text.AssignChar('*');
}

}  // namespace

// Sets up the state Recompute would arrive at for these values, together with the initialisers in
// the class, so it need not call it.
ObjectFilter::ObjectFilter() : namePatterns_("*"), descriptionPatterns_("*") {
    for (int& flag : typeIncluded_) flag = 1;
    std::memcpy(furtherOptions_, kInitialFurtherOptions, sizeof furtherOptions_);
    CopyBounded(firstPattern_, sizeof firstPattern_, "*");
}

void ObjectFilter::ExcludeAll() {
    for (int& flag : typeIncluded_) flag = 0;
    Recompute();
}

// A code outside the table is ignored without an error.
void ObjectFilter::SetTypeIncluded(int typeCode, bool included) {
    if (typeCode < 0 || typeCode >= kFilterTypeCount) return;
    typeIncluded_[typeCode] = included ? 1 : 0;
    Recompute();
}

// Codes outside the table count as not included, so Matches turns such objects away unless the
// filter passes everything.
bool ObjectFilter::IsTypeIncluded(int typeCode) const {
    return typeCode >= 0 && typeCode < kFilterTypeCount && typeIncluded_[typeCode] != 0;
}

// A null text counts as empty and so becomes "*". The type flags and the description patterns stay
// as they are.
void ObjectFilter::SetNameFilter(const char* text) {
    vstring normalised;
    NormaliseFilterText(normalised, text ? text : "");
    namePatterns_ = normalised;
    Recompute();
}

// Must follow every change to the flags or patterns, since Matches relies on the values derived
// here. The words are read from a copy, which leaves the stored text whole: "GDP* CONS X1" gives
// the first pattern "GDP*" and a further count of 2.
void ObjectFilter::Recompute() {
    command words(namePatterns_);
    vstring first = words.NextWord();
    // A first pattern longer than the field is cut to its 24 characters.
    CopyBounded(firstPattern_, sizeof firstPattern_, first.c_str());
    furtherPatternCount_ = 0;
    while (!ErrorPending() && !words.NextWord().IsEmpty()) ++furtherPatternCount_;
    // One cleared type flag, or any pattern text other than a lone "*", ends the shortcut that
    // lets everything pass.
    bool allTypes = true;
    for (int flag : typeIncluded_) allTypes = allTypes && flag;
    passesEverything_ = allTypes && namePatterns_.EqualsChars("*") && descriptionPatterns_.EqualsChars("*");
}

int ObjectFilter::Edit(const char* templateName, void* owner) {
    const bool easyQuery = templateName && std::strcmp(templateName, "DB_EasyQuery") == 0;
    assert((easyQuery || !templateName || !*templateName || std::strcmp(templateName, "OBJ_FILTER") == 0) &&
           "a filter is edited in the workfile's or the easy query's dialog");
    ObjectFilterRecord record;
    record.owner = owner;
    // The dialog works on this copy, and the filter's own fields are first written after OK, which
    // is why Cancel needs no undoing.
    ObFilterDialogData& data = record.data;
    for (int category = 0; category < kFilterCategoryCount; ++category)
        data.categories[category] = typeIncluded_[kCategories[category].representative];
    std::memcpy(data.furtherOptions, furtherOptions_, sizeof furtherOptions_);
    CopyBounded(data.nameText, sizeof data.nameText, namePatterns_.c_str());
    CopyBounded(data.descriptionText, sizeof data.descriptionText, descriptionPatterns_.c_str());

    const int answer = easyQuery ? RunDialog("DB_EasyQuery", record) : RunDialog("OBJ_FILTER", record);
    if (answer != kDialogOk) return 0;
    // The dialog writes its texts into fixed buffers; never read past them.
    data.nameText[kFilterDialogTextSize - 1] = '\0';
    data.descriptionText[kFilterDialogTextSize - 1] = '\0';

    bool allChecked = true;
    for (int checked : data.categories) allChecked = allChecked && checked;
    // With all boxes checked every flag is set, including those of types no category lists;
    // otherwise the filter could not pass everything again. With one box unchecked, all flags
    // start cleared and just the types of checked categories return: the group box alone gives
    // kTypeValmap, kTypeSample and kTypeGroup. Choices finer than a category, made through
    // SetTypeIncluded, are therefore lost on OK.
    for (int& flag : typeIncluded_) flag = allChecked ? 1 : 0;
    if (!allChecked) {
        for (int category = 0; category < kFilterCategoryCount; ++category) {
            if (!data.categories[category]) continue;
            for (const int* type = kCategories[category].types; *type >= 0; ++type) typeIncluded_[*type] = 1;
        }
    }
    std::memcpy(furtherOptions_, data.furtherOptions, sizeof furtherOptions_);
    vstring text;
    NormaliseFilterText(text, data.nameText);
    namePatterns_ = text;
    NormaliseFilterText(text, data.descriptionText);
    descriptionPatterns_ = text;
    Recompute();
    return 1;
}

bool ObjectFilter::Matches(object* candidate) const {
    if (passesEverything_) return true;
    if (!IsTypeIncluded(candidate->GetTypeCode())) return false;
    const char* name = candidate->GetNameChars();
    // The first pattern is kept ready in its own field, so a filter with a single pattern that
    // matches needs no splitting into words.
    if (WildcardMatch(name, firstPattern_, true)) return true;
    command words(namePatterns_);
    // Skips the first word, which firstPattern_ has already stood for.
    words.NextWord();
    for (;;) {
        vstring& pattern = words.NextWord();
        // An empty word marks the end of the patterns. A pending error also ends the search, as no
        // match.
        if (pattern.IsEmpty() || ErrorPending()) return false;
        if (WildcardMatch(name, pattern.c_str(), true)) return true;
    }
}

// A filter for names "GDP*" with two types included reads: name matches "gdp*" and (type=a or
// type=b). The name patterns are lowered for display, while the description patterns appear as
// stored.
vstring& ObjectFilter::Describe(bool withTypes) const {
    vstring& text = NextTempString();
    text.Clear();
    if (passesEverything_) return text;
    if (!namePatterns_.EqualsChars("*")) {
        vstring lower(namePatterns_);
        lower.ToLower();
        text.AppendChars("name matches \"");
        text.Append(lower);
        text.AppendChar('"');
    }
    if (!descriptionPatterns_.EqualsChars("*")) {
        if (!text.IsEmpty()) text.AppendChars(" and ");
        text.AppendChars("description matches \"");
        text.Append(descriptionPatterns_);
        text.AppendChar('"');
    }
    // The flag of type code 0 decides whether types are spelled out. Edit sets it along with all
    // others when every box is checked, and ExcludeAll clears it.
    if (!typeIncluded_[0] && withTypes) {
        vstring types;
        int count = 0;
        for (int code = 0; code < kFilterTypeCount; ++code) {
            if (!typeIncluded_[code]) continue;
            if (count++ > 0) types.AppendChars(" or ");
            types.AppendChars("type=");
            types.Append(TypeNameOfCode(code));
        }
        types.ToLower();
        if (!text.IsEmpty()) text.AppendChars(" and ");
        // The brackets keep the "or" list together when it follows an "and".
        if (count > 1) text.AppendChar('(');
        text.Append(types);
        if (count > 1) text.AppendChar(')');
    }
    return text;
}

vstring& ObjectFilter::Caption() const {
    // Only these types affect the mark: excluding kTypeAlpha alone leaves the caption "*", while
    // excluding kTypeSeries turns it into "- *".
    static constexpr int kMainTypes[] = {kTypeSeries, kTypeGroup, kTypeEquation, kTypeSample, kTypeSystem,
                                         kTypeModel,  kTypeGraph, kTypeMatrix,   kTypeSspace};
    bool all = true;
    for (int type : kMainTypes) all = all && typeIncluded_[type];
    vstring& text = NextTempString();
    if (all) {
        text.Assign(namePatterns_);
    } else {
        text.AssignFromChars("- ");
        text.Append(namePatterns_);
    }
    return text;
}

// The state byte is tested first, so an object whose byte is 0 fails even a filter that passes
// everything.
bool object::PassesFilter(const ObjectFilter& filter) { return GetStateByte() != 0 && filter.Matches(this); }
