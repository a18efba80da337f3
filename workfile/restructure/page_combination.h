// What the page combination commands share: the destination of a new page
// (DestSpec), the names of a page's identifier series, the making of named
// series in a page under the free-name rule, the field limits of typed
// texts, and the pool hook through which unstacking makes its pool and
// stacking reads a pool's identifiers.
#pragma once

#include <string>
#include <vector>

#include "core/objects/current_page.h"

class nobject;
class series;
class seriesAlpha;
class workbook;
class workfile;

// Where a new page goes: a page of the current workfile or a new workfile.
struct DestSpec {
    // Modes: any destination, a new workfile only, the current workfile
    // only (copies by link).
    static constexpr int kAny = 0;
    static constexpr int kNewOnly = 1;
    static constexpr int kCurrentOnly = 2;
    static constexpr size_t kPageNameLength = 31;
    static constexpr size_t kWorkfileNameLength = 255;

    int newWorkfile = 0;
    std::string pageName;
    std::string workfileName;
    workbook* book = nullptr;  // the workfile that receives the page without newWorkfile
    int mode = kAny;

    // The options WF= and PAGE=: a workfile name longer than 255 characters
    // is error 1748; the page name is cut to 31 characters and trimmed, and
    // a non-empty one must pass the page-name check. With takeWorkfile a
    // non-blank workfile name asks for a new workfile. False with the error
    // set.
    bool ReadOptions(const std::string& workfileOption, const std::string& pageOption, bool takeWorkfile);
    // An undated page of n observations in the destination, named by the
    // page name or the default; it becomes the current page (the
    // destination workfile current). Null with the error set.
    workfile* MakePage(int n, const char* defaultName);
};

// The texts of the commands (names as the user typed them).
std::string TrimmedText(const std::string& text);
std::string UpperText(const std::string& text);
// The blank-separated words of a text; blanks inside brackets stay in
// their word ("@DATE(YEAR, PERIOD)").
std::vector<std::string> TextWords(const std::string& text);

// Error 9880 naming the field and its limit when the text is longer than
// the field holds; false then. Typed texts are never cut silently.
bool FitsField(const std::string& text, size_t limit, const char* field);

// Whether the page is undated, numbered from 1, without identifiers.
bool IsPlainUndatedPage(workfile* page);
// The names of the page's identifier series: the date identifier (empty
// when there is none) and the cross-section identifiers, outermost first.
// False when the page has no identifier structure.
bool PageIdentifierNames(workfile* page, std::string* dateName, std::vector<std::string>* crossNames);

// The name itself when it is a valid name free in the page; otherwise the
// first free name made of it (cut so that the counter fits in 24
// characters) and a two-digit counter.
std::string FreeValidName(workfile* page, const std::string& name);
// A new stored numeric series or alphanumeric series of the page under the
// name exactly; null with the error set (the name check's, or error 8 when
// something else bears it and replace is off).
series* MakeNumericSeries(workfile* page, const std::string& name);
seriesAlpha* MakeAlphaSeries(workfile* page, const std::string& name, int width);
// The page's observation identifier as a numeric series of the name: each
// observation's identifier value (its date number, or its number on an
// undated page) with the default date display format. Null with the
// error set.
series* MakeObservationIdSeries(workfile* page, const std::string& name);

// An unnamed copy, for the current page, of an object that is not a
// series: a matrix by its type, a group read again from its member text
// (the members must exist in the current page), a sample from its text,
// anything else by its own copy operation. Null with the error set (or
// without one for kinds that make no copy).
nobject* CopyObjectToCurrentPage(nobject* object);

// Whether the named object of the current page is missing, is neither
// numeric nor alphanumeric, or holds one value at every observation
// (numbers compared exactly, texts byte for byte): 1; 0 when two
// observations differ.
int IsConstantOrMissing(const char* name);

// The pool layer's part of stacking and unstacking.
struct PagePoolAccess {
    // A new pool of the identifiers (blank-separated) stored in the current
    // page under the name; null with the error set.
    nobject* (*MakePool)(const char* name, const char* identifiers) = nullptr;
    // The identifier text of a pool object; false for another object.
    bool (*PoolIdentifiers)(nobject* pool, std::string* text) = nullptr;
};
void RegisterPagePoolAccess(const PagePoolAccess& access);
const PagePoolAccess& GetPagePoolAccess();

// The new series takes the source series' display attributes and value
// map; the map is copied from the source page into the new page when the
// new page has none of that name, so that the series still shows its labels.
void TakeSeriesAttributes(series* into, series& from, workfile* page, workfile* source);

// The page becomes the active page of its workfile, and that workfile the
// current one.
void MakePageCurrent(workfile* page);
// The inclusion of each of the page's observations in the sample of the
// text (upper-cased), and their number; false with the sample parser's
// error set.
bool SampleMask(workfile* page, const std::string& text, std::vector<char>* mask, int* included);
