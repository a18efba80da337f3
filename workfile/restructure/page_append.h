// PAGEAPPEND's engine: the observations of a source page in a sample are
// added to the end of a destination page, series by series.
#pragma once

#include <string>

class workfile;

// The settings of one append.
struct AppendSpec {
    static constexpr int kAllObjects = 0;
    static constexpr int kAllSeries = 1;
    static constexpr int kSeriesInBoth = 2;
    static constexpr int kListedObjects = 3;
    static constexpr size_t kSuffixLength = 7;
    static constexpr size_t kSourceLength = 63;
    static constexpr size_t kSampleLength = 4095;
    static constexpr size_t kListLength = 65535;
    static constexpr size_t kIdNameLength = 24;

    int objectChoice = kAllSeries;
    int mergeSeries = 1;
    int mergeAlpha = 1;
    std::string suffix = "_a";
    std::string sourceReference;  // page, workfile, or workfile and page by "\" or "::"
    std::string sampleText = "@all";
    std::string objectList;
    std::string obsIdName;   // OBSID=
    std::string pageIdName;  // WFID=
    workfile* destination = nullptr;
    workfile* source = nullptr;  // chosen directly; else the reference is looked up
};

// The question asked before adding k observations, and the one asked
// before a page is appended to itself.
std::string AppendQuestion(int k);
extern const char* const kAppendToItselfQuestion;

// Appends the source observations in the sample to the destination, which
// becomes an unstructured page of n + k observations. A source that cannot
// be found is error 182; an identifier series name in use is error 8; an
// empty sample changes nothing and asks nothing; a declined question
// (error 999) leaves both pages as they were. 1 on success; 0 with the
// error set.
int AppendPage(AppendSpec& spec);
