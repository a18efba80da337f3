// How list items that are not plain names become series: the series
// resolver of the page turns an expression (LOG(X), X+Y, SEX=1) or a
// page-qualified name into an automatic series, and the page's placeholder
// series stands in for names that do not exist yet while a group is read
// back. The workfile page registers it at start-up. Unregistered, an
// expression becomes an unnamed formula series through the formula
// compiler that formula series use (an error when that is missing too), and
// there is no placeholder.
#pragma once

class series;
class var_list;

struct ListSeriesAccess {
    // A series for the text, or null. kind 1 asks for a series of an
    // undefined name only, 3 for an expression, 4 for one read with a
    // context list; with report clear the resolver leaves no error behind.
    // The series belongs to its references (the auto-delete bit is set).
    series* (*ResolveSeries)(const char* text, int kind, var_list* context, bool report) = nullptr;
    // The page's placeholder series and placeholder group (made on first
    // use; null without a page).
    series* (*PlaceholderSeries)() = nullptr;
    var_list* (*PlaceholderGroup)() = nullptr;
};
void RegisterListSeriesAccess(const ListSeriesAccess& access);
const ListSeriesAccess& GetListSeriesAccess();

// The calls through the hook with the answers without a page.
series* ResolveListSeries(const char* text, int kind, var_list* context, bool report);
series* ListPlaceholderSeries();
var_list* ListPlaceholderGroup();
