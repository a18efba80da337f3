// Shared by the files of the equation estimation sheet: the limits of its
// edits, the method settings of one dialog run, the text steps of its
// option items, and the distributions of the choice pages; private to ui/.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "ui/equation/equation_dialog.h"

namespace eq_dialog {

constexpr int kSpecificationLength = 32767;
constexpr int kSampleLength = 4095;
constexpr int kInstrumentLength = 24575;
constexpr int kVarianceRegressorsLength = 4095;
constexpr int kArchNumberLength = 31;
constexpr int kWeightLength = 127;
constexpr int kIterationTextLength = 15;

// The ARCH settings of a dialog run.
struct ArchDialogSettings {
    int archOrder = 1, garchOrder = 1, thresholdOrder = 0, asymmetricOrder = 1;
    // 0 GARCH/TARCH, 1 EGARCH, 2 component, 4 PARCH, 8 NGARCH.
    int model = 0;
    // 0 none, 1 standard deviation, 2 variance, 3 log variance.
    int inMean = 0;
    int integrated = 0, varianceTarget = 0;
    // The t degrees of freedom or the GED parameter is given.
    int fixedParameter = 0;
    double tDegrees = 10, gedParameter = 1.5;
    int fixedPower = 0;
    double power = 1;
    // Set by the ARCH page from its error distribution, read by the ARCH
    // options page (robust covariance needs normal errors).
    int nonNormal = 0;
};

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
    ArchDialogSettings arch;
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
// "W" cross-section weighting. An ARCH equation's orders are its first two
// items when they are integer texts, and its model, orders, in-mean kind,
// restriction and fixed parameters the ARCH items.
void ReadMethodOptionsForDialog(const Equation& equation);

// Rewrites the option items from the first on with the method items (ARCH
// items first for ARCH; "NOEXINST"; the GMM weighting; the censoring; the
// count variance), empties the others and returns the number written.
int WriteMethodOptionsFromDialog(Equation& equation);

// Sets one radio button of a group and clears the others.
void CheckRadio(TDialog& dialog, std::initializer_list<int> group, int checked);
// The checked button of a group, 0 when none.
int CheckedRadio(const TDialog& dialog, std::initializer_list<int> group);
// A user's click on a button of a group clears the others.
void KeepRadioGroup(TDialog& dialog, const DialogControl& control, std::initializer_list<int> group);
// Fills a list and selects an entry (none when the index is out of range);
// nothing for a control the template does not have.
void FillList(TDialog& dialog, int id, const std::vector<std::string>& items, int selected);
// The selected entry of a list, or fallback when none is (or the template
// has no such list).
int SelectedIndex(const TDialog& dialog, int id, int fallback);
// Shows or hides, and enables or disables, each control of a list.
void ShowControls(TDialog& dialog, std::initializer_list<int> ids, bool shown);
void EnableControls(TDialog& dialog, std::initializer_list<int> ids, bool enabled);
// A flag of a record exchanged with a check box or radio button.
void ExchangeFlag(TDialog& dialog, bool save, int id, bool& flag);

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
