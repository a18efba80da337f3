// fstringArray, a fixed-width text array (count elements of width bytes in
// one zero-filled block), and seriesAlpha, the alphanumeric series: a
// series whose values are the texts of such an array, one per page
// observation. The empty text is an alpha series' missing value.
//
// Element i occupies bytes i x width to i x width + width - 1 and reads up
// to its first NUL; an element that fills its width has no NUL, so every
// read and copy here is bounded by the width and every text handed out is
// terminated.
#pragma once

#include <vector>

#include "core/objects/buffer_object.h"
#include "core/objects/type_codes.h"
#include "data/series/series.h"

inline constexpr int kLargestAlphaWidth = 1000;

struct KeywordEntry;
struct ObjectClassInfo;

// The codes are the rows of alpha_views.def.
enum AlphaViewCode {
#define ALPHA_VIEW(code, name) name = code,
#define ALPHA_KEYWORD(word, name)
#include "data/series/alpha_views.def"
};
// The view and procedure words of alpha series, ended by the empty row.
extern const KeywordEntry kAlphaKeywordTable[];

class fstringArray {
public:
    // Zeroed storage of count x width bytes (a width outside 0 .. 1000 is
    // error 864 and width 0).
    fstringArray(int count, int width);
    virtual ~fstringArray();
    fstringArray(const fstringArray&) = delete;
    fstringArray& operator=(const fstringArray&) = delete;

    // Grows the width to hold a text of the length, up to the limit (1000,
    // or the global maximum for an alpha series); a longer text with report
    // set is error 1092. 1 when the array grew.
    virtual int EnsureWidth(int length, int report);
    // New zeroed storage of the width keeping the first min(old, new) bytes
    // of every element (narrowing cuts without adding a NUL). Error 864 for
    // a width outside 0 .. 1000. 1 on success.
    virtual int SetWidth(int width);
    // Writes the array as a record of type 100 through the record writer
    // (alpha_records.h); an alpha series writes type 66 or 74 instead. 1 when
    // written.
    virtual int Write(diskBuffer* stream, void* context);

    // Replaces the storage by zeroed storage of the new shape.
    void Reset(int count, int width);
    // Element i up to its first NUL (at most width bytes), a temporary; empty
    // outside the array or at width 0.
    vstring& GetString(int index) const;
    bool IsEmpty(int index) const;
    // Stores the first min(length + 1, width) bytes of the text, widening
    // first when asked; bytes after the NUL stay as they were. Nothing
    // outside the array or with an error pending. 1 when it widened.
    int SetString(int index, const char* text, int widen);
    int SetStringReporting(int index, const char* text, int widen, int report);
    void CopyFrom(const fstringArray& other);
    fstringArray* CopyTo(fstringArray* target) const;
    // The length of the longest element text (0 for none).
    int LongestText() const;
    // Narrows to the longest text, at least the minimum (which counts as 1
    // when 0 or less). 1 when narrowed.
    int Compact(int minimum);

    int Width() const { return width_; }
    int ElementCount() const { return count_; }
    // The first byte of element i, no range check; null at width 0.
    char* ElementBytes(int index) const;
    // Every byte 0: all elements empty, the width kept.
    void ClearAll();
    // Swaps in a block of count x width bytes built by the caller.
    void AdoptStorage(std::vector<char>& bytes, int count);

protected:
    // The limit of EnsureWidth.
    virtual int WidthLimit() const { return kLargestAlphaWidth; }
    // How the width grows: a plain array through SetWidth.
    virtual int GrowTo(int width) { return SetWidth(width); }

    int width_ = 0;
    bufferObject storage_;
    int count_ = 0;
};

class seriesAlpha : public series, public fstringArray {
public:
    // The series part of the kind, width 0 (links).
    struct OfKind {};
    seriesAlpha(OfKind, int kind);
    // Kind 1, the width.
    explicit seriesAlpha(int maxLength);
    // An unnamed alpha series computed from a text expression (kind 1,
    // width 1, deleted with its last reference).
    struct FromExpression {};
    seriesAlpha(FromExpression, const char* expression);
    // Kind 1, the width, then named through Rename with the two flags.
    seriesAlpha(int maxLength, const char* name, int replaceFlag, int checkFlag);
    // Element i the text of source element i + shift (a numeric source
    // leaves every element empty), never crossing the page's ends or its
    // cross-sections; a shift beyond the page copies nothing.
    seriesAlpha(series& source, int shift);
    ~seriesAlpha() override;

    // Records 66 or 74 (compressed when the save in progress compresses),
    // after narrowing the width to the longest text.
    int Write(diskBuffer* stream, void* context) override;

    // The descriptor that carries the keyword table.
    const ObjectClassInfo* GetClassInfo() const override;
    // A negative code is the view shown last. 0 the spreadsheet (through
    // TableViewAccess); MAKEMAP (4) runs without arguments and makes no
    // view; the one-way tabulation (13) is made with no options; the
    // property sheet (17) is run and every other code makes no view.
    viewObject* MakeView(int viewCode, int flag) override;
    // 0 with options (the sheet options) and 13 are not available yet
    // (error 9800); 0 without options does nothing; MAKEMAP (4) with the
    // arguments and options; MAP and VALMAP (210)
    // attach a value map by name (series::SetValueMap); others go to the
    // procedures every object has.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // MAKEMAP takes its names from the command.
    int ViewTakesArguments(int viewCode) const override {
        return viewCode == kAlphaViewMakeMap || viewCode == kAlphaViewOneWay;
    }
    // The spreadsheet's display letters are applied by the command itself;
    // no view of alpha series keeps options.
    int ViewReadsOptions(int) const override { return 0; }
    // MAKEMAP: the series and map names of the request (first word, second
    // word; both needed, error 80 otherwise, as no dialog can ask here),
    // options beginning with "N" for the order of appearance. A value map
    // numbers the texts (ValMap::MakeFromAlpha) and a numeric series holds
    // the code of every text (NA for the empty text), showing the texts
    // through the map; an empty name leaves that object out. A name already
    // taken is error 8; on any error nothing new is left behind.
    void MakeMap(const vstring& arguments, const OptionList& options);
    // The names MAKEMAP proposes: the first 17 characters of the name with
    // "_SER" and "_MAP", each a free name of the page, lower-cased; empty
    // for an unnamed series.
    void DefaultMakeMapNames(vstring& seriesName, vstring& mapName);
    // A new alpha series of the same width holding the same texts, stored
    // under the name (upper-cased) unless it is empty; null on error.
    nobject* Copy(const vstring& nameCommand) override;

    int GetTypeCode() const override { return kTypeAlpha; }
    int GetValueTypeCode() const override { return 15; }
    int GetViewMenuIndex() const override { return 90; }
    int GetProcMenuIndex() const override { return 91; }
    int IsTextValued() const override { return 1; }
    int IsPlainNumeric() override { return 0; }

    vstring& GetText(int index) override { return GetString(index); }
    // Marks modified and stores the text, widening when asked (silently up
    // to the global maximum).
    int SetText(int index, const char* text, int widen) override;
    // Stores a typed text with widening; one longer than the global maximum
    // is stored cut and reports error 1092.
    int AssignText(int index, const char* text);
    // The element operations that carry numbers store texts: a number
    // becomes the empty text, a missing value with a text or a text given
    // for an observation is stored as it is, a number with a digit
    // specification as its display text; each widens the series to fit.
    using series::SetNA;
    void SetValue(int index, double value) override;
    void SetNA(int index, const char* text) override;
    void SetNumber(int index, double value, double digitSpec) override;
    void SetValuePair(int index, double value, const char* text) override;
    int SetValueFromText(int index, const char* text) override;
    void ClearValues() override { ClearAll(); }
    void CopyValuesFrom(object* source) override;
    int ResizeToRange(series* scratch, const sample& oldRange) override;

    // Error 864 outside 0 .. 1000 (the width stays); otherwise the new width,
    // recalculating dependents after a narrowing when asked. 1 on success.
    int SetMaxLength(int length, int recalculate);
    int MaxLength() const { return width_; }

    // Sorting and moving rows of the page: error 19 for an index list of
    // another length than the series, 500 for lists of different lengths.
    int ApplyPermutation(const std::vector<int>& index) override;
    int MoveElements(const std::vector<int>& from, const std::vector<int>& to) override;

protected:
    int WidthLimit() const override;
    int GrowTo(int width) override { return SetMaxLength(width, 0); }
};

// The global maximum alpha length (1 to 1000) of the settings.
int GlobalMaximumAlphaLength();
// Sets it from an entry: 0 or less is refused (0: the caller asks again),
// above 1000 is cut to 1000. 1 when set.
int SetGlobalMaximumAlphaLength(int length);
