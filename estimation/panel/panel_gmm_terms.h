// The terms of a panel GMM specification and its instruments: each word's
// level, dynamic and period-dummy marks with the lag window of a dynamic
// instrument, and the estimation sample of a differenced specification
// with its pre-sample observation.
#pragma once

#include <string>
#include <vector>

constexpr int kLagMinusInfinity = -2147483647 - 1;
constexpr int kLagPlusInfinity = 2147483647;

struct PanelTerm {
    std::string text;          // the word the list reads (C for @SYSPER)
    bool levels = false;       // written inside @LEV(): not differenced
    bool dynamic = false;      // written inside @DYN(): one column per period and lag
    bool periodDummy = false;  // @SYSPER: one constant per period
    int lagStart = kLagMinusInfinity;
    int lagEnd = -2;
};

// The words of an upper-cased regression or instrument text as terms.
// "@DYN(X)" is every lag of X from two back, "@DYN(X,a)" every lag from a
// back, "@DYN(X,a,b)" the offsets between a and b ("INF" or "+INF" for
// plus infinity, "-INF" minus infinity). False with the error set: 3 for
// "@CROSS()"/"@PER()" or a bound that is not an integer, 474 for ARMA terms
// among instruments.
bool ParsePanelTerms(const std::string& text, bool instruments, std::vector<PanelTerm>& terms);

// The sample of a differenced specification from the rows of its level
// sample (ascending page observations) and the page's cross-section keys:
// before each cross-section's first row the observation just before it is
// added when it lies in the same cross-section and every checked column
// (with its lag shift) is there and not NA (extended); the estimation rows
// are the extended ones less the first of every cross-section.
void DifferencedSampleRows(const std::vector<int>& rows, const std::vector<int>& crossKeys,
                           const std::vector<const std::vector<double>*>& checked, const std::vector<int>& shifts,
                           std::vector<int>& extended, std::vector<int>& estimation);
