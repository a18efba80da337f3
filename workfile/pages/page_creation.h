// Making new workfiles and pages: from a frequency and two date texts (with
// cross-sections for a balanced panel), from an observation count, and from
// the argument text of the creation commands ("A 1990 2000 3", "MYWF Q
// 1990Q1 1999Q4", "U 100").
#pragma once

#include <string>

struct OptionList;
class workbook;
class workfile;
class DateCalendar;
struct DateValue;

// The text without one pair of enclosing double quotes.
std::string Unquoted(const char* text);
// The date a text names under the page calendar's day order; error 39 with
// the text as detail (false) when it names none. With atEnd the date is
// the last moment of the period named, so that a year alone ends
// a quarterly or monthly range with its last quarter or month.
bool ParsePageDate(const DateCalendar& calendar, const std::string& text, DateValue* date, bool atEnd = false);

// The frequency of a one-character creation word ("A", "S", "Q", "M", "W",
// "D" or "5", "7", "U"); kFrequencyNone for every other word.
int CreationFrequency(const char* word);

// A page of the frequency from start to end with the cross-sections, put
// into the workbook, or into a new workbook when there is none (named as
// workfileName, upper-cased with ".WF1" added, when one is given). The
// result is the current page after the call: the workbook that received the
// page, or on failure the page that was current before, with the error set.
workfile* CreatePage(workbook* book, int frequencyCode, const char* startText, const char* endText,
                     int crossSections, const char* pageName, const char* workfileName);
// An undated page of n observations numbered from 1, marked as made from a
// count.
workfile* CreateUndatedPage(workbook* book, int n, const char* pageName, const char* workfileName);

// Reads the creation words of argumentText and creates the page. Without a
// frequency and range the creation dialog would be needed: error 80 (no
// dialog is run from here). Errors 39, 7, 412, 867 and 1748 come from the
// steps; on any error the current page stays as it was. 1 on success.
// With showDialog the dialog is asked even when the words are complete.
int CreateWorkfileCommand(workbook* book, const char* argumentText, const char* pageName, const char* workfileName,
                          bool showDialog = false);
// The handler behind the creation keywords: a new workfile without a
// workbook, a new page of the workbook with one. WF=name names the
// workfile (256 characters or more: error 1748), PAGE=name the page (its
// first 31 characters), "?" asks the dialog. Pages from identifier series
// (options I, ID, BYID, IDCROSS, IDUNION, IDINTERSECT) are made by
// ExecuteIdPage (restructure/page_from_ids.h); here they are error 9800
// with the option.
int PageCreateCommand(workbook* book, const OptionList& options, const char* argumentText);
