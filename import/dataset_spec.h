// The description of one read or write of a foreign dataset: where it is,
// its format, the login, the table, the columns, maps and observations to
// take and the names of the result, read from an open or save command's
// text and options; with the library's format lookup and error report.
#pragma once

#include "core/text/vstring.h"

class DatasetSpec {
public:
    static constexpr int kMaxOptions = 20;

    DatasetSpec() { Reset(); }
    // options: kMaxOptions texts (empty ones unused) or null.
    DatasetSpec(const vstring& text, const vstring* options);

    // Every field to its reset value but the workfile and page names.
    void Reset();
    // Resets, then reads the options and the text. Nothing while an error
    // is pending; a syntax error (14) stops it with its detail.
    void Parse(const vstring& text, const vstring* options);
    // The clause of a word: @KEEP 0, @DROP 1, @KEEPMAP 2, @DROPMAP 3,
    // @SELECTIF 4, @SMPL 5; -1 for any other word.
    static int ClassifyClause(const vstring& word);
    // For a write: an empty path of a file format gives error 46 "with
    // illegal name ''"; an unknown format is asked of the file name.
    void CheckWritePath();

    int format = -1;
    // The TYPE= value as given, empty without one. A type the library does
    // not know leaves the format at -1 (the file name is not asked), so
    // that the open fails naming this type rather than reading the file
    // by its extension.
    vstring typeName;
    vstring path;
    vstring table;
    vstring server;
    vstring userName;
    // Handed to the dataset library only: never written to a history, a
    // log or an error text.
    vstring password;
    int firstTimeout = 10;
    int secondTimeout = 30;
    int overwrite = 1;
    vstring keepList;
    vstring dropList;
    vstring keepMapList;
    vstring dropMapList;
    vstring selection;
    vstring sampleText;
    int mapChoice = 0;
    int mapType = 0;
    int writeLabels = 1;
    vstring workfileName;
    vstring pageName;
    int clausesGiven = 0;
};

// The library's format whose type keyword equals the name without regard
// to case; -1 when none does or an error is pending.
int FindDatasetFormat(const char* name);
// 1 for status 0; otherwise error 1708 with the library's message (its
// first character upper-cased) as the detail, and 0.
int ReportDatasetError(int status);
