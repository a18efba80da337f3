// PAGECOPY's and WFEXTRACT's engine: a new page from the observations of a
// page in a sample, perhaps thinned at random, with the chosen objects
// carried over by value or as links that read the source page.
#pragma once

#include <string>

#include "workfile/restructure/page_combination.h"

class workfile;

// The settings of one copy.
struct CopySpec {
    static constexpr int kRandomNone = 0;
    static constexpr int kRandomCount = 1;
    static constexpr int kRandomShare = 2;
    static constexpr int kRandomProbability = 3;
    static constexpr size_t kSampleLength = 4095;
    static constexpr size_t kRandomTextLength = 15;
    static constexpr size_t kListLength = 65534;

    int randomMode = kRandomNone;
    int listed = 0;  // 1: the object list chooses the objects
    int seriesFlag = 1;      // series, alphanumeric series and value maps
    int linksFlag = 1;       // link series
    int estimationFlag = 1;  // equations, models, systems, VARs, pools, state-space and likelihood objects
    int othersFlag = 1;      // every other kind, samples and groups
    std::string sampleText = "@all";
    std::string randomText;  // the number or percentage as typed
    std::string objectList = "*";
    int byLink = 0;
    DestSpec destination;
};

// Copies the page's observations in the sample into a new page. Errors:
// 1096 for a random criterion that is no number above 0 (below 100 for
// percentages) or keeps nothing, 1095 for an empty sample, and those of
// the sample, the selection and the page creation. An OBSID series made in
// the source to carry its dates is removed again on every way out of a
// copy by value. 1 on success; 0 with the error set.
int CopyPage(workfile* source, CopySpec& spec);
