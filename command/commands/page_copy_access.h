// How COPY between pages reaches the conversion by dates and the match
// merge by identifiers, which live in the key-matching library above this
// layer. That library registers the hook at start-up; without it COPY
// between pages reports itself as not available.
#pragma once

#include <vector>

class nobject;
class sample;
class workfile;

// The settings of one copy between pages.
struct PageCopyRequest {
    int statistic = 0;          // contraction code (mean 0 ... none 16)
    bool propagateNA = false;   // conversion letter N
    int highMethod = 256;       // conversion to a finer frequency (256 ... 1536)
    double quantile = 0.25;
    bool naCategory = false;
    const sample* sourceSample = nullptr;  // null: every source observation
};

// One side of a match by identifiers: the identifier series, or the
// page's own dates.
struct PageCopySide {
    workfile* page = nullptr;
    std::vector<nobject*> identifiers;
    bool byDate = false;
};

struct PageCopyAccess {
    // Fills destination (a series of destinationPage) from source by the
    // pages' dates, converting frequencies; false with the error set.
    bool (*CopyByDate)(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                       const PageCopyRequest& request) = nullptr;
    // Fills destination from source pairing observations whose identifiers
    // are equal, contracting several source values by the statistic.
    bool (*MatchByIdentifiers)(nobject& destination, const PageCopySide& destinationSide, nobject& source,
                               const PageCopySide& sourceSide, const PageCopyRequest& request) = nullptr;
};
void RegisterPageCopyAccess(const PageCopyAccess& access);
const PageCopyAccess& GetPageCopyAccess();
