// Parsing, validation and the text forms of CLASSIFY's option record.
#include "stats/binning/classify_options.h"

#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

namespace {

// The blank-separated words of a text, a lone "@" included as a word.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        // Skipping to the next non-blank means a run of blanks never yields an empty word: "4  0
        // 20" gives "4", "0" and "20". Only blanks separate words, so a tab stays inside its word.
        const size_t first = text.find_first_not_of(' ', at);
        if (first == std::string::npos) break;
        const size_t last = text.find(' ', first);
        words.push_back(text.substr(first, last == std::string::npos ? std::string::npos : last - first));
        if (last == std::string::npos) break;
        at = last;
    }
    return words;
}

// "NA" counts as automatic beside the empty text so that a command can leave the start open and
// still give an end, as in "4 na 20", where words are taken by position.
bool IsAuto(const std::string& text) {
    const std::string trimmed = TrimmedBlanks(text);
    return trimmed.empty() || UpperAscii(trimmed) == "NA";
}

// Failing to copy the sample is not reported from here: the error is cleared and the text comes
// back empty, which Validate later refuses with its sample message.
std::string CurrentSampleText() {
    SavedError kept;
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (ErrorPending()) ClearError();
    return range ? std::string(SampleTextOf(*range).c_str()) : std::string();
}

// Fails a check: the detail as error 713 with report, else the sentence in
// the status bar.
int Refuse(bool report, const char* sentence, const char* detail) {
    // The return value is 0 on either route, so a check in Validate can report and leave in one
    // statement. Only the report route leaves an error pending; the status bar route does not set
    // one here.
    if (report) SetErrorWithChars(kErrorIllegalSpecification, "", detail);
    else ShowStatusText(sentence);
    return 0;
}

}  // namespace

void HistogramOptTrans::Parse(const OptionList* given, const std::string& arguments) {
    if (ErrorPending()) return;
    // A command typed without options still carries its arguments (a step
    // of 4 is "x.classify 4").
    const OptionList none;
    const OptionList* options = given ? given : &none;
    // An unknown method word leaves the method as it was, and of several METHOD options the last
    // known one wins.
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (hasValue && key == "METHOD") {
            const std::string word = LowerAscii(TrimmedBlanks(value));
            if (word == "step") method = kClassifyByStep;
            else if (word == "bins") method = kClassifyByBinCount;
            else if (word == "quants" || word == "quant") method = kClassifyByQuantiles;
            else if (word == "limits") method = kClassifyByLimits;
        } else if (!hasValue && key == "RIGHTCLOSED") {
            rightClosed = 1;
        }
    }
    // The quantile definition needs a second pass because the method is known only after the whole
    // list is read. With "q=..." typed before "method=quants", a single pass would meet Q while
    // the method was still the step grid. Under the other methods Q is ignored.
    if (method == kClassifyByQuantiles)
        for (int i = 0; i < options->count; ++i) {
            std::string key, value;
            bool hasValue = false;
            SplitOption(*options, i, &key, &value, &hasValue);
            if (hasValue && key == "Q") quantileMethod.Parse(TrimmedBlanks(value));
        }
    // Blank arguments leave the texts of the grid as they were, so a missing step or count is
    // found by Validate and not here.
    if (TrimmedBlanks(arguments).empty()) return;
    // The arguments of the grid end at a lone "@".
    const size_t at = (arguments + " ").find(" @ ");
    const std::string head = at == std::string::npos ? arguments : arguments.substr(0, at);
    // Limits are kept as one text and not split into words, since the list has no fixed number of
    // entries. The length is only noted in a flag, because Parse raises no errors itself and
    // Validate does the refusing.
    if (method == kClassifyByLimits) {
        limitsText = TrimmedBlanks(head);
        if (limitsText.size() >= kLargestLimitsText) limitsTooLong = true;
        return;
    }
    std::vector<std::string> words = SplitWords(head);
    // An "@" as the first word has no blank before it, so the search above missed it and the head
    // still holds the output names. Clearing the words keeps "@" and those names from being read
    // as step, start and end.
    if (!words.empty() && words[0] == "@") words.clear();
    // The words count by position: step or count, then start, then end. "4 0 20" gives a step of 4
    // from 0 to 20, and words after the third are dropped.
    if (words.size() > 0) valueText = words[0].substr(0, 2047);
    if (words.size() > 1) startText = words[1].substr(0, 2047);
    if (words.size() > 2) endText = words[2].substr(0, 2047);
}

// Checks run in order and the first failure returns, so one call gives one message. Numbers are
// evaluated afresh from their texts, and each is tested for missing before it is compared, since
// an expression that fails to evaluate gives NA.
int HistogramOptTrans::Validate(bool report) {
    if (method == kClassifyByLimits && TrimmedBlanks(limitsText).empty())
        return Refuse(report, "Please enter a specification for the bin limits.", "for bin limits.");
    if (method == kClassifyByLimits && limitsTooLong)
        return Refuse(report, "The list of bin limits is longer than 10000 characters.",
                      "for bin limits (a list of at most 10000 characters).");
    if (TrimmedBlanks(sampleText).empty())
        return Refuse(report, "Please enter a specification for the sample.", "for sample.");
    if (method == kClassifyByStep) {
        const double step = StepValue();
        if (IsMissing(step) || step <= 0)
            return Refuse(report, "Invalid argument for grid stepsize. Please enter a value greater than zero.",
                          "for grid stepsize.");
    }
    // CountValue turns a fraction into NA, so 4.5 bins is refused by the same test as an
    // expression with no value.
    if (method == kClassifyByBinCount) {
        const double count = CountValue();
        if (IsMissing(count) || count <= 0)
            return Refuse(report,
                          "Insufficient number of categories. Please enter a number of bins greater than zero.",
                          "for number of categories.");
    }
    // One quantile would put the whole sample into a single class, hence the lower bound of 2
    // where a bin count may be 1.
    if (method == kClassifyByQuantiles) {
        const double count = CountValue();
        if (IsMissing(count) || count < 2)
            return Refuse(report, "Illegal specification for grid. Please enter a number of quantiles greater than one.",
                          "for number of quantiles.");
    }
    // Start and end matter only for these two methods. An automatic bound is skipped because its
    // NA is intended; a typed bound that evaluates to NA is an error. The order test needs both
    // typed, so an end of 5 with an automatic start passes here.
    if (method == kClassifyByStep || method == kClassifyByBinCount) {
        if (!StartIsAuto() && IsMissing(StartValue()))
            return Refuse(report, "Invalid argument for grid start. Please enter a valid value or leave blank.",
                          "for grid start value.");
        if (!EndIsAuto() && IsMissing(EndValue()))
            return Refuse(report, "Invalid argument for grid end. Please enter a valid value or leave blank.",
                          "for grid end value.");
        if (!StartIsAuto() && !EndIsAuto() && EndValue() <= StartValue())
            return Refuse(report, "Invalid grid specification. Please enter start value that is less than end value.",
                          "for grid start or end value.");
    }
    return 1;
}

std::string HistogramOptTrans::OptionText() const {
    std::string text;
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
    // Indexed by ClassifyMethodCode, so the order must follow that enum. The first entry is empty
    // because the step method is the default and is not written.
    static const char* const kMethodWords[] = {"", "bins", "quants", "limits"};
    if (method != kClassifyByStep) add(std::string("method=") + kMethodWords[method]);
    if (method == kClassifyByQuantiles) add(quantileMethod.GetCode());
    if (rightClosed) add("rightclosed");
    return text;
}

std::string HistogramOptTrans::ArgumentText() const {
    if (method == kClassifyByLimits) return LowerAscii(limitsText);
    std::string text = LowerAscii(TrimmedBlanks(valueText));
    // When either bound was given the start is written, even if it is automatic, since Parse would
    // otherwise take the end for the start. Both are written as evaluated numbers, so a start
    // typed as an expression shows its value.
    if (method != kClassifyByQuantiles && (!StartIsAuto() || !EndIsAuto())) {
        text += " " + LowerAscii(std::string(FormatValue(StartValue(), "g.12").c_str()));
        if (!EndIsAuto()) text += " " + LowerAscii(std::string(FormatValue(EndValue(), "g.12").c_str()));
    }
    return text;
}

double HistogramOptTrans::StartValue() const { return OptionNumber(UpperAscii(startText)); }
double HistogramOptTrans::EndValue() const { return OptionNumber(UpperAscii(endText)); }
double HistogramOptTrans::StepValue() const { return OptionNumber(UpperAscii(valueText)); }

double HistogramOptTrans::CountValue() const {
    const double value = OptionNumber(UpperAscii(valueText));
    if (IsMissing(value) || value != std::floor(value)) return NA;
    return value;
}

bool HistogramOptTrans::StartIsAuto() const { return IsAuto(startText); }
bool HistogramOptTrans::EndIsAuto() const { return IsAuto(endText); }

ClassifyOptTrans::ClassifyOptTrans(const std::string& sourceName) {
    // Cutting the source name to 21 characters keeps each default name within 24 with its suffix.
    // These names stand unless an "@" occurs in the arguments.
    outputName = sourceName.substr(0, 21) + "_CT";
    valueMapName = sourceName.substr(0, 21) + "_MP";
    sampleText = CurrentSampleText();
}

void ClassifyOptTrans::Parse(const OptionList* given, const std::string& arguments) {
    if (ErrorPending()) return;
    const OptionList none;
    const OptionList* options = given ? given : &none;
    // The base class goes first, since the RANGEERROR test below depends on the final method. It
    // reads the grid before the "@" and this class the names after it.
    HistogramOptTrans::Parse(options, arguments);
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (!hasValue && key == "RANGEERROR" && method != kClassifyByQuantiles) rangeErrors = 1;
        if (hasValue && key == "ENCODE") {
            const std::string word = LowerAscii(TrimmedBlanks(value));
            if (word == "index") encoding = kBinEncodingIndex;
            else if (word == "left") encoding = kBinEncodingLeft;
            else if (word == "right") encoding = kBinEncodingRight;
            else if (word == "mid") encoding = kBinEncodingMidpoint;
        }
    }
    // Another pass, so that KEEPNA is judged by the final encoding wherever ENCODE stands in the
    // list. Of KEEPNA and DROPNA the later one wins, and with a non-index encoding both are
    // ignored.
    if (encoding == kBinEncodingIndex)
        for (int i = 0; i < options->count; ++i) {
            std::string key, value;
            bool hasValue = false;
            SplitOption(*options, i, &key, &value, &hasValue);
            if (!hasValue && key == "KEEPNA") keepNA = 1;
            if (!hasValue && key == "DROPNA") keepNA = 0;
        }
    const std::string padded = arguments + " ";
    const size_t at = padded.find(" @ ");
    // Without an "@" the default names stay. The second test catches arguments that begin with
    // "@", where no blank precedes it.
    if (at == std::string::npos && !(padded.rfind("@ ", 0) == 0)) return;
    // The names start after the two characters of a leading "@ " or the three of " @ ". With an
    // "@" present both names are replaced: "4 @ out" leaves the map name empty, so no value map is
    // wanted, and a bare "@" empties the output name too, which Validate refuses.
    const std::vector<std::string> names = SplitWords(padded.substr(at == std::string::npos ? 2 : at + 3));
    outputName = names.size() > 0 ? UpperAscii(names[0]) : std::string();
    valueMapName = names.size() > 1 ? UpperAscii(names[1]) : std::string();
}

int ClassifyOptTrans::Validate(bool report) {
    if (!HistogramOptTrans::Validate(report)) return 0;
    if (TrimmedBlanks(outputName).empty())
        return Refuse(report, "Please enter a specification for the output series.", "for output series.");
    return 1;
}

std::string ClassifyOptTrans::OptionText() const {
    std::string text = HistogramOptTrans::OptionText();
    const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
    static const char* const kEncodingWords[] = {"index", "left", "right", "mid"};
    if (RangeErrorsOn()) add("rangeerror");
    // The two options exclude each other: a category for missing values exists only with the bin
    // index, which quantiles use whatever the encoding says. This follows the same condition as
    // NABinOn.
    if (method != kClassifyByQuantiles && encoding != kBinEncodingIndex)
        add(std::string("encode=") + kEncodingWords[encoding]);
    else if (keepNA)
        add("keepna");
    return text;
}

std::string ClassifyOptTrans::ArgumentText() const {
    std::string text = HistogramOptTrans::ArgumentText();
    text += " @ " + LowerAscii(outputName);
    if (!valueMapName.empty()) text += " " + LowerAscii(valueMapName);
    return text;
}
