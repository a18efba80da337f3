// Parsing, validating and setting up the tabulation options.
#include "stats/tabulation_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/compare_no_case.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"

namespace {

// Turns typed words and KEY=value items into a record of 0/1 switches and three limit texts, lets
// a dialog correct the record, and answers the questions the tabulation views put to it. Setup
// runs in a fixed order: defaults, Parse, the dialog where one may be shown, then Validate, whose
// failure becomes an error. The limits stay as text until the getters read them, either as
// expressions or by their leading digits.
bool Is(const char* item, const char* word) { return CompareNoCase(item, word, 64) == 0; }

// The text evaluated as a number; NA (the error cleared) when it does not.
double Evaluated(const std::string& text) {
    if (text.empty()) return NA;
    SavedError outer;
    const double value = EvaluateExpressionAsNumber(text.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return value;
}

// There is no upper bound here: 3000000000 passes, so the getters have to clamp before they
// convert to int.
bool PositiveInteger(double x) { return !IsNA(x) && x > 0 && x == std::floor(x); }

// Reading stops at the first character that does not fit. "10*2" gives 10 where Evaluated gives
// 20, and "1e3" gives 1 with integer set but 1000 without it. NA means that no number could be
// read at the start.
double LeadingNumber(const std::string& text, bool integer) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = integer ? static_cast<double>(std::strtol(begin, &end, 10)) : std::strtod(begin, &end);
    return end == begin ? NA : value;
}

}  // namespace

void TabulationOptions::SetOneWayDefaults() {
    *this = TabulationOptions();
    // The assignment above has reset the whole record, so the switches set here and on the next
    // line are the complete set that starts on.
    count = tablePercent = cumulative = listLayout = subMargins = 1;
    valuesLimitOn = averageLimitOn = 1;
    valuesLimit = "100";
    averageLimit = "2";
    maxBins = "5";
}

void TabulationOptions::SetCrossDefaults() {
    *this = TabulationOptions();
    count = tests = tableLayout = rowMargins = columnMargins = tableMargins = subMargins = 1;
    valuesLimitOn = averageLimitOn = 1;
    valuesLimit = "100";
    averageLimit = "2";
    maxBins = "5";
}

void TabulationOptions::Parse(const OptionList& options) {
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const char* item = options.items[i].c_str();
        if (!item || !*item) continue;
        if (const char* equals = std::strchr(item, '=')) {
            // The first '=' splits the item. Spaces next to it are trimmed, so "V = 50" gives the
            // key "V" and the value "50".
            std::string key(item, static_cast<size_t>(equals - item));
            std::string value(equals + 1);
            while (!key.empty() && key.back() == ' ') key.pop_back();
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (value.empty()) continue;
            // The number only decides whether the item is accepted. The text itself is stored,
            // which lets the getters read it later in either way.
            const double number = Evaluated(value);
            if ((Is(key.c_str(), "V") || Is(key.c_str(), "VAL")) && PositiveInteger(number)) {
                // Giving a limit also switches it on, so the later item wins: NOV followed by V=50
                // ends with the limit on, the reverse order with it off.
                valuesLimitOn = 1;
                valuesLimit = value;
            } else if ((Is(key.c_str(), "A") || Is(key.c_str(), "AVG")) && !IsNA(number) && number > 0) {
                averageLimitOn = 1;
                averageLimit = value;
            } else if ((Is(key.c_str(), "B") || Is(key.c_str(), "BINS")) && PositiveInteger(number)) {
                maxBins = value;
            }
        } else {
            // Each row ties a word to the field it writes, through a member pointer, and to the
            // value stored there. A new plain switch needs only a row. TABLE and LIST stay outside
            // because each of them writes two fields.
            static const struct {
                const char* word;
                int TabulationOptions::*field;
                int value;
            } kWords[] = {
                {"DROPNA", &TabulationOptions::keepNA, 0},        {"KEEPNA", &TabulationOptions::keepNA, 1},
                {"NOV", &TabulationOptions::valuesLimitOn, 0},    {"NOA", &TabulationOptions::averageLimitOn, 0},
                {"N", &TabulationOptions::count, 1},              {"COUNT", &TabulationOptions::count, 1},
                {"OBS", &TabulationOptions::count, 1},            {"NOCOUNT", &TabulationOptions::count, 0},
                {"ROWM", &TabulationOptions::rowMargins, 1},      {"NOROWM", &TabulationOptions::rowMargins, 0},
                {"COLM", &TabulationOptions::columnMargins, 1},   {"NOCOLM", &TabulationOptions::columnMargins, 0},
                {"TABM", &TabulationOptions::tableMargins, 1},    {"NOTABM", &TabulationOptions::tableMargins, 0},
                {"SUBM", &TabulationOptions::subMargins, 1},      {"NOSUBM", &TabulationOptions::subMargins, 0},
                {"FULL", &TabulationOptions::sparseLabels, 0},    {"SPARSE", &TabulationOptions::sparseLabels, 1},
                {"TOTPCT", &TabulationOptions::tablePercent, 1},  {"NOTOTPCT", &TabulationOptions::tablePercent, 0},
                {"ROWPCT", &TabulationOptions::rowPercent, 1},    {"NOROWPCT", &TabulationOptions::rowPercent, 0},
                {"COLPCT", &TabulationOptions::columnPercent, 1}, {"NOCOLPCT", &TabulationOptions::columnPercent, 0},
                {"EXP", &TabulationOptions::overallExpected, 1},  {"NOEXP", &TabulationOptions::overallExpected, 0},
                {"TABEXP", &TabulationOptions::tableExpected, 1}, {"NOTABEXP", &TabulationOptions::tableExpected, 0},
                {"TEST", &TabulationOptions::tests, 1},           {"NOTEST", &TabulationOptions::tests, 0},
                {"NOLIMIT", &TabulationOptions::noLimit, 1},
            };
            if (Is(item, "TABLE")) {
                tableLayout = 1;
                listLayout = 0;
            } else if (Is(item, "LIST")) {
                tableLayout = 0;
                listLayout = 1;
            } else {
                // A word without a row changes nothing here, which leaves NOCT, NOPCT and NOCUM
                // for SetupOneWay to pick up afterwards.
                for (const auto& word : kWords)
                    if (Is(item, word.word)) this->*word.field = word.value;
            }
        }
        if (ErrorPending()) return;
    }
}

// Checking also repairs: after a 0 the texts are usable, and a second call would return 1. Callers
// therefore have to act on the first result. A limit that is switched off is not checked.
int TabulationOptions::Validate() {
    int valid = 1;
    if (valuesLimitOn && !PositiveInteger(Evaluated(valuesLimit))) {
        ShowStatusText("Maximum number of distinct values must be positive integer");
        valuesLimit = "100";
        valid = 0;
    }
    if (averageLimitOn) {
        const double average = Evaluated(averageLimit);
        if (IsNA(average) || !(average > 0)) {
            ShowStatusText("Minimum average category count must be positive number");
            averageLimit = "2";
            valid = 0;
        }
    }
    // With both limits off Bins answers false, so the bin count goes unused and is left unchecked.
    if ((valuesLimitOn || averageLimitOn) && !PositiveInteger(Evaluated(maxBins))) {
        ShowStatusText("Bin count must be a positive integer");
        maxBins = "5";
        valid = 0;
    }
    return valid;
}

bool TabulationOptions::SetupOneWay(const OptionList* options) {
    if (ErrorPending()) return false;
    SetOneWayDefaults();
    if (options) {
        Parse(*options);
        if (ErrorPending()) return false;
        // This pass comes after Parse, so its words win wherever they stand: NOPCT followed by
        // TOTPCT still ends without percentages.
        for (int i = 0; i < options->count; ++i) {
            const char* item = options->items[i].c_str();
            if (Is(item, "NOCT")) count = 0;
            else if (Is(item, "NOPCT")) overallPercent = tablePercent = columnPercent = 0;
            else if (Is(item, "NOCUM")) cumulative = 0;
        }
    }
    if (subMargins || tableMargins || columnMargins) subMargins = 1;
    // A request for any of these three becomes the single percentage, so COLPCT shows it even
    // after NOTOTPCT. NOPCT has to clear all three for this line to leave it off.
    if (overallPercent || tablePercent || columnPercent) tablePercent = 1;
    if (!AskUntilValid(options != nullptr, false)) return false;
    if (!Validate()) {
        SetErrorWithChars(kErrorIncompleteInBatch, nullptr, "One-way crosstab options may be invalid.");
        return false;
    }
    return true;
}

// Without typed options the dialog runs at least once, although the defaults are valid. Where no
// dialog can be shown the answer is true with nothing checked, and the caller's own Validate
// decides.
bool TabulationOptions::AskUntilValid(bool typedOptions, bool crossTabulation) {
    if (HasDialog(crossTabulation ? "STAT_XTAB_CROSS" : "STAT_XTAB_ONEWAY") && CanShowDialog()) {
        TabulationOptions checked = *this;
        if (!typedOptions || !checked.Validate()) {
            // The dialog record refers to this object, so edits arrive here directly. Validation
            // works on a fresh copy after each round, which keeps its repairs from overwriting the
            // text the user entered.
            TabulationDialogRecord record(*this);
            do {
                if (RunDialog(crossTabulation ? "STAT_XTAB_CROSS" : "STAT_XTAB_ONEWAY", record) != kDialogOk) {
                    ClearStatusText();
                    if (!ErrorPending()) SetError(kErrorSilent);
                    return false;
                }
                checked = *this;
            } while (!checked.Validate());
        }
    }
    ClearStatusText();
    return true;
}

bool TabulationOptions::SetupCross(const OptionList* options) {
    if (ErrorPending()) return false;
    SetCrossDefaults();
    if (options) {
        Parse(*options);
        if (ErrorPending()) return false;
    }
    if (!AskUntilValid(options != nullptr, true)) return false;
    const int valid = Validate();
    // This waits until after the dialog, which may have changed the layout. A list keeps only the
    // count and the two overall figures, so CellLineCount is at most 3 there.
    if (listLayout) rowPercent = columnPercent = tablePercent = tableExpected = 0;
    if (!valid) {
        SetErrorWithChars(kErrorIncompleteInBatch, nullptr, "N-way crosstab options may be invalid.");
        return false;
    }
    return true;
}

int TabulationOptions::ValuesLimit(bool plainDecimal) const {
    const double x = plainDecimal ? LeadingNumber(valuesLimit, true) : Evaluated(valuesLimit);
    // The clamp comes before the cast because converting a double beyond the int range is
    // undefined: 3000000000 becomes 2147483647.
    return IsNA(x) ? 100 : static_cast<int>(std::fmin(x, 2147483647.0));
}

double TabulationOptions::AverageLimit(bool plainDecimal) const {
    const double x = plainDecimal ? LeadingNumber(averageLimit, false) : Evaluated(averageLimit);
    return IsNA(x) ? 2 : x;
}

int TabulationOptions::MaxBins(bool plainDecimal) const {
    const double x = plainDecimal ? LeadingNumber(maxBins, true) : Evaluated(maxBins);
    // The test for values below 1 matters with plainDecimal: "0.5*20" validates as 10, but its
    // leading digits read as 0, and 5 bins are used instead.
    return IsNA(x) || x < 1 ? 5 : static_cast<int>(std::fmin(x, 2147483647.0));
}

// Either limit is enough by itself. With limits 100 and 2, 101 categories go into ranges, and so
// do 12 categories over 20 observations, whose average is about 1.67. Both comparisons are strict:
// 100 categories over 200 observations stay as they are.
bool TabulationOptions::Bins(int categories, int observations, bool plainDecimal) const {
    if (categories <= 0) return false;
    if (valuesLimitOn && ValuesLimit(plainDecimal) < categories) return true;
    // The cast keeps the fraction. With a limit of 2.5, 25 observations in 10 categories average
    // exactly 2.5 and are not grouped; integer division would give 2 and group them.
    return averageLimitOn && AverageLimit(plainDecimal) > static_cast<double>(observations) / categories;
}

int TabulationOptions::CellLineCount() const {
    // The sum counts lines only because each switch is 0 or 1. The same seven switches drive the
    // cell lines in ViewCrossTabulation, and the two lists must stay in step because the layout is
    // sized from this number.
    return count + overallPercent + tablePercent + rowPercent + columnPercent + overallExpected + tableExpected;
}

TabulationLayout TabulationOptions::FillDisplaySpec() const {
    TabulationLayout layout;
    // This follows tableLayout, not the listLayout switch. The one-way view replaces both this
    // value and statistics with its own.
    layout.listLayout = tableLayout ? 0 : 1;
    layout.statistics = CellLineCount();
    layout.rowMargin = rowMargins;
    layout.columnMargin = columnMargins;
    layout.layerMargins = tableMargins;
    layout.listMargins = subMargins;
    layout.labelsOncePerRun = sparseLabels;
    layout.marginText = "Total";
    return layout;
}
