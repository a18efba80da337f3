// Shared by the files of the equation estimation sheet: the limits of its
// edits, the method settings of one dialog run, the text steps of its
// option items, and the distributions of the choice pages; private to ui/.
#pragma once

#include <cstddef>
#include <string>

#include "core/text/text_case.h"
#include "ui/equation_dialog.h"

namespace eq_dialog {

constexpr int kSpecificationLength = 32767;
constexpr int kSampleLength = 4095;
constexpr int kInstrumentLength = 24575;
constexpr int kWeightLength = 127;
constexpr int kIterationTextLength = 15;

// The method settings of a dialog run, reset and read from the option items
// at its start and written back as items on OK.
struct EqDialogSettings {
    int includeLagged = 1;
    int gmmCrossSection = 0;
    int gmmQuadratic = 0;
    int gmmPrewhiten = 0;
    // 0 fixed, 1 Andrews, 2 variable Newey-West.
    int gmmBandwidthKind = 0;
    // -1: none given.
    int gmmFixedBandwidth = -1;
    std::string censorLeft, censorRight;
    int censorIndicator = 0;
    int truncated = 0;
    double countVariance = 1;
};

// The settings of the current dialog run (one for the process: one sheet
// runs at a time).
EqDialogSettings& Settings();

// The upper-cased key of an item "key=value" (the whole item without "=").
std::string KeyOf(const std::string& item);
// The text after the first "=", empty without one.
std::string ValueOf(const std::string& item);
// The first limit characters in the display case of the settings.
std::string DisplayCase(const std::string& text, size_t limit);
// A whole integer text; false for anything else.
bool ParseInteger(const std::string& text, int* value);
// The value of a scalar expression text; NA when it does not evaluate (the
// evaluation's error is cleared).
double EvaluatedOrNA(const std::string& text);
// The value in "%.12g".
std::string G12(double value);

// Resets the settings and reads them from the equation's option items.
// Each item is recognised by its first character: with a value, "B" the
// GMM bandwidth, "L" and "R" the censoring points, "V" the count model's
// fixed variance; without one, "I" the censoring indicator, "N" (NOEXINST
// or, for GMM, prewhitening), "Q" the quadratic kernel, "T" truncation and
// "W" cross-section weighting.
void ReadMethodOptionsForDialog(const Equation& equation);

// Rewrites the option items from the first on: the method items, then the
// options page's, then the kept items in their order. With the pages of
// least squares and two-stage least squares an item that no page knows is
// dropped; the methods whose pages are not built keep all their items.
void WriteOptionsFromDialog(Equation& equation, const EqDialogOptions& record, bool pagesBuilt);

// The distributions of the binary (15), ordered (13) and censored (12)
// pages: the labels and fine codes of the three buttons.
struct DistributionRow {
    int coarse;
    const char* labels[3];
    int codes[3];
};
// The row of the method (12, 13 or 15); the binary row for any other.
const DistributionRow& DistributionsOf(int coarse);

}  // namespace eq_dialog
