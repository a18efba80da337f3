// How list items that are not plain names become series: the series
// resolver of the page turns an expression (LOG(X), X+Y, SEX=1) or a
// page-qualified name into an automatic series, and the page's placeholder
// series stands in for names that do not exist yet while a group is read
// back. The workfile page registers them at start-up in the data layer's
// DataPageAccess (data/samples/sample_page_access.h). Unregistered, an
// expression becomes an unnamed formula series through the formula
// compiler that formula series use (an error when that is missing too), and
// there is no placeholder.
#pragma once

class series;
class var_list;

// The calls through the page's hook with the answers without a page.
series* ResolveListSeries(const char* text, int kind, var_list* context, bool report);
series* ListPlaceholderSeries();
var_list* ListPlaceholderGroup();
