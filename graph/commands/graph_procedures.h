// The graph's keyword table of view and procedure words, and the codes its procedures are dispatched on.
#pragma once

struct KeywordEntry;

// The procedure codes that have a procedure of their own; the others reach
// the base operation until theirs are built.
enum GraphProcCode {
    kGraphView = 0,
    kGraphProcTemplate = 201,
    kGraphProcMetafile = 202,
    kGraphProcOption = 203,
    kGraphProcScale = 204,
    kGraphProcAddText = 205,
    kGraphProcName = 206,
    kGraphProcLegend = 207,
    kGraphProcDraw = 208,
    kGraphProcSetElem = 209,
    kGraphProcAlign = 210,
    kGraphProcType = 211,
    kGraphProcDateLabel = 213,
    kGraphProcPostScript = 214,
    kGraphProcBPLabel = 215,
    kGraphProcSave = 216,
    kGraphProcSetBPElem = 218,
    kGraphProcDrawDefault = 219,
    kGraphProcTextDefault = 220,
    kGraphProcSort = 221,
    kGraphProcSetObsLabel = 222,
    kGraphProcFirstType = 230,
    kGraphProcLastType = 250,
};

// The rows of graph_procedures.def, ended by the end row; built at compile time.
const KeywordEntry* GraphKeywordTable();
