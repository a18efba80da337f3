// How links reach the frequency conversion and the match merge between
// pages, which live in the key-matching library above this layer. That
// library registers the hook at start-up; without it every evaluation of a
// link fails with error 9800, which the link keeps as its message.
#pragma once

#include <vector>

class nobject;
class sample;
class workfile;

// One side of a link's match: the identifier series of the page (keyCount
// of them, then, when only the other side matches by @DATE, the series of
// day numbers standing for this side's dates), or the page's own dates.
struct LinkMatchSide {
    workfile* page = nullptr;
    std::vector<nobject*> identifiers;
    bool byDate = false;
};

struct LinkMatchRequest {
    int keyCount = 0;
    int contraction = 0;               // ContractionCode
    bool naCategory = false;
    const sample* sourceSample = nullptr;  // null: every source observation
    double quantile = 0.25;
};

struct LinkEvaluationAccess {
    // Fills destination (a new series of destinationPage) from source by
    // the pages' dates with the conversion code (its parts already
    // resolved: high-to-low bits 0-3, bit 7 no conversion of partial
    // periods, low-to-high bits 8-11). False with the error set.
    bool (*ConvertByDate)(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                          int conversionCode) = nullptr;
    // Fills destination from source pairing observations whose identifiers
    // agree, contracting the source values of one destination observation.
    // False with the error set; errors 1068 and 1069 leave a true result
    // with the error pending.
    bool (*MatchMerge)(nobject& destination, const LinkMatchSide& destinationSide, nobject& source,
                       const LinkMatchSide& sourceSide, const LinkMatchRequest& request) = nullptr;
};
void RegisterLinkEvaluationAccess(const LinkEvaluationAccess& access);
const LinkEvaluationAccess& GetLinkEvaluationAccess();
