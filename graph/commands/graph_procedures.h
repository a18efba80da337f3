// The graph's keyword table of view and procedure words, and the codes its procedures are dispatched on.
#pragma once

struct KeywordEntry;

// The codes are the rows of graph_procedures.def.
enum GraphProcCode {
#define GRAPH_PROC(code, name, ...) name = code,
#include "graph/commands/graph_procedures.def"
#undef GRAPH_PROC
    kGraphProcFirstType = kGraphProcTypeLine,
    kGraphProcLastType = kGraphProcTypeXYPairs,
};

// The rows of graph_procedures.def, ended by the end row.
const KeywordEntry* GraphKeywordTable();
