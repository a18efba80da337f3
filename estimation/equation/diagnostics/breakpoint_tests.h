// The breakpoint tests of an estimated equation: the Chow breakpoint and
// factor breakpoint tests at known breaks, the Chow forecast test and the
// Quandt-Andrews test at an unknown break, with the records their dialogs
// edit and the checks those records must pass.
//
// Every test returns a new table the caller owns, or null: with the error
// pending when it failed, without one when the dialog was cancelled or no
// statistic could be formed. The tested equation keeps its specification,
// estimates and coefficient values.
#pragma once

#include <string>
#include <vector>

class DenseTable;
class Equation;
class viewObject;
struct OptionList;

// What the Chow dialogs edit. The texts are as long as the test gives them;
// the dialog refuses (error 1750) texts longer than its edits hold.
struct BreakpointSpec {
    static constexpr int kBreakpointChars = 256;
    static constexpr int kVaryingChars = 1024;
    std::string breakpoints;   // dates, observation numbers or factor names
    int parseDates = 1;        // 1 Chow tests, 0 the factor test
    bool varyingAllowed = false;
    std::string varying;       // the regressors that vary across regimes
    std::string allRegressors; // the equation's regressors, to check varying
    bool forecast = false;     // the Chow forecast test
};

// Valid when the breakpoint text is not empty and every word of the varying
// text is a word of the all-regressor text (both compared in upper case).
bool BreakpointSpecIsValid(const BreakpointSpec& spec);

// The trimming percentages a Quandt-Andrews test accepts; the dialog offers
// entries 1 to 12.
constexpr int kQuandtTrimmingCount = 13;
extern const int kQuandtTrimmings[kQuandtTrimmingCount];

// What the Quandt-Andrews dialog edits.
struct QuandtSpec {
    static constexpr int kNameChars = 128;
    static constexpr int kVaryingChars = 1024;
    int trimmingIndex = 9;  // into entries 1 to 12 of the trimming list
    std::string lrName, waldName;
    std::string varying;
    bool waldEnabled = true;  // false under Newey-West covariance
    int trimming = 0;         // the percentage itself
    std::string allRegressors;
    int observations = 0;
    bool linear = false;
};

// Valid when the trimming is one of the list (the index is then set to its
// position less one) and, for a linear equation, leaves at least one
// candidate and the varying list names regressors of the equation. The
// refusal of a trimming that leaves no candidate is said in a message box
// when showMessage is set and no program runs.
bool QuandtSpecIsValid(QuandtSpec& spec, bool showMessage);

// Each test opens its dialog over a missing or invalid specification when
// a typed command may ask (CanShowDialog), or with fromMenu (the window's
// menu) whenever the kit registered one; otherwise the text is used as it
// is.
//
// CHOW and BREAK (chow), FACBREAK (not chow): the test of the option list
// and specification ("F" runs the Chow forecast test instead).
DenseTable* TestChowBreakpoint(Equation& eq, const std::string& specification, const OptionList& options, bool chow,
                               bool fromMenu = false);
// The Chow forecast test from the first breakpoint of the text.
DenseTable* TestChowForecast(Equation& eq, const std::string& specification, bool fromMenu = false);
// UBREAK: the trimming percentage, optionally "@" and the varying
// regressors; the options LFNAME= and WFNAME= name series that receive
// the statistics of every candidate.
DenseTable* TestQuandtAndrews(Equation& eq, const std::string& specification, const OptionList& options,
                              bool fromMenu = false);

// The breakpoint test a view code of the equation names.
viewObject* RunBreakpointTest(Equation& eq, int viewCode, const OptionList& options, const std::string& arguments,
                              bool fromMenu = false);
