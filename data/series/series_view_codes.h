// The codes of the views and procedures of numeric series, one enum from the
// rows of series_views.def, and the series' keyword table.
#pragma once

struct KeywordEntry;

enum SeriesViewCode {
#define SERIES_CODE(code, name) name = code,
#define SERIES_KEYWORD(word, name)
#include "data/series/series_views.def"
};

// The keyword table of numeric series (its rows in the order of
// series_views.def, ended by kEndOfKeywords).
const KeywordEntry* SeriesKeywordTable();
