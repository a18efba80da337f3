// The FILL and SETCONVERT procedures of numeric series: values from a comma
// list over the observations (optionally repeated, from a date, within a
// sample), and the frequency-conversion methods from their letters.
#include <cctype>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"

namespace {

// The bit of GetDisplayFlags() that makes FillFromOptions refuse a series; a text-valued series is
// refused with the same error.
constexpr int kFormulaDisplayFlag = 0x4;

// What ReadFillOptions found. The have flags are kept apart from the texts because an empty text
// has its own meaning: an empty S= selects the page's current sample, while an empty O= is an
// error.
struct SeriesFillOptions {
    bool loop = false;
    bool haveSample = false;
    std::string sampleName;
    bool haveStart = false;
    std::string start;
};

// Empty both when there is no '=' and when nothing follows it, so ReadFillOptions looks for the
// '=' itself before it sets a have flag.
std::string ValueOf(const std::string& item) {
    const size_t equals = item.find('=');
    return equals == std::string::npos ? "" : TrimmedBlanks(item.substr(equals + 1), kSpacesAndTabs);
}

// Only the first letter of an item counts, in either case, so "l" and "Loop" are the same option.
// Unknown letters, and S or O without '=', are passed over; a repeated S= or O= replaces the
// earlier one.
bool ReadFillOptions(const OptionList& options, SeriesFillOptions* out) {
    for (int i = 0; i < options.count; ++i) {
        const std::string item = TrimmedBlanks(options.items[i].c_str(), kSpacesAndTabs);
        if (item.empty()) continue;
        switch (std::toupper(static_cast<unsigned char>(item[0]))) {
            case 'L': out->loop = true; break;
            case 'B': SetError(kErrorFillOption); return false;
            case 'S':
                if (item.find('=') == std::string::npos) break;
                out->haveSample = true;
                out->sampleName = ValueOf(item);
                break;
            case 'O':
                if (item.find('=') == std::string::npos) break;
                out->haveStart = true;
                out->start = ValueOf(item);
                break;
            default: break;
        }
    }
    return true;
}

// The sample of S=: the named sample object, or the page's current sample
// for an empty name. Owned by the caller; null with the error set.
sample* FillSample(const std::string& name) {
    if (!name.empty()) {
        // The cast also gives null for a null result, so a missing name and an object that is no
        // sample end in the same error.
        auto* named = dynamic_cast<sample*>(FindPageObject(name.c_str(), kTypeSample));
        if (!named) {
            SetErrorWithChars(kErrorNotFound, name.c_str(), nullptr);
            return nullptr;
        }
        return new sample(*named);
    }
    const auto* current = PageCurrentSample(GetCurrentPage());
    if (!current) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    return new sample(*current);
}

}  // namespace

// Options, sample and start are settled before the first value is stored, so an error in them
// leaves the observations as they were. An error in a value's expression stops the fill there, and
// the values already stored remain.
void series::FillFromOptions(const OptionList& options, const vstring& values) {
    if (ErrorPending()) return;
    if ((GetDisplayFlags() & kFormulaDisplayFlag) != 0 || IsTextValued()) {
        SetErrorWithText(kErrorCannotModify, GetNameText(), EmptyVString());
        return;
    }
    SeriesFillOptions fill;
    if (!ReadFillOptions(options, &fill)) return;
    std::unique_ptr<sample> within;
    if (fill.haveSample) {
        within.reset(FillSample(fill.sampleName));
        if (!within) return;
    }
    int position = 0;
    if (fill.haveStart) {
        if (fill.start.empty()) {
            SetError(kErrorBadStart);
            return;
        }
        // The date is read through a separate copy, so the sample that limits the fill is not
        // involved in the parsing.
        std::unique_ptr<sample> calendar(within ? new sample(*within) : FillSample(""));
        if (!calendar) return;
        vstring token(fill.start.c_str());
        const long long start = calendar->ParseObsToken(token, 0, false);
        if (ErrorPending()) return;
        // Compared while still a long long, so the cast to int below cannot cut a large index down
        // to a valid one.
        if (start < 0 || start >= Count()) {
            SetError(kErrorBadIndex);
            return;
        }
        position = static_cast<int>(start);
    }
    command reader(values);
    reader.ResetCursor();
    if (reader.Trimmed().IsEmpty()) {
        SetError(kErrorFillCount);
        return;
    }
    for (; position < Count(); ++position) {
        // An excluded observation uses up no value: with the list 1,2 and only observations 0 and
        // 2 included, observation 2 gets 2.
        if (within && !within->IsIncluded(position)) continue;
        // Without L the observations after the last value keep what they had. With L the list
        // starts again, so 1,2,3 over five observations gives 1,2,3,1,2. The blank list was turned
        // away above, so there is text to return to.
        if (reader.AtEnd()) {
            if (!fill.loop) break;
            reader.ResetCursor();
        }
        vstring item = reader.ReadUntil(',', true);
        item.Trim();
        // Each value is an expression: NA, 2*3 and @SQRT(2) are values.
        const double value = EvaluateExpressionAsNumber(item.c_str());
        if (ErrorPending()) return;
        SetValue(position, value);
    }
    // Left-over values are an error, yet those that fitted stay stored and the steps below still
    // run. Blanks at the end do not count as a value.
    if (!fill.loop && !reader.AtEnd()) {
        std::string rest = TrimmedBlanks(reader.c_str() + reader.Cursor(), kSpacesAndTabs);
        if (!rest.empty()) SetError(kErrorFillCount);
    }
    MarkModified();
    RecalculateObjectDependents(this);
}

// Packs three choices into one word: the high-to-low method in the lowest bits, 128 for N, and the
// low-to-high method from bit 8 up. "SNR" gives 256 + 128 + 2 = 386. A later letter replaces an
// earlier one of its group, and blank or null text gives 0.
int ParseConversionOptions(const char* text) {
    int highToLow = 0, lowToHigh = 0, flag = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        switch (letter) {
            case ' ': case '\t': break;
            case 'A': highToLow = 1; break;
            case 'S': highToLow = 2; break;
            case 'F': highToLow = 3; break;
            case 'L': highToLow = 4; break;
            case 'X': highToLow = 5; break;
            case 'M': highToLow = 6; break;
            case 'R': lowToHigh = 1; break;
            case 'D': lowToHigh = 2; break;
            case 'Q': lowToHigh = 3; break;
            case 'T': lowToHigh = 4; break;
            case 'I': lowToHigh = 5; break;
            case 'C': lowToHigh = 6; break;
            case 'N': flag = 128; break;
            default:
                SetErrorWithChars(kErrorBadConversionOption, "", text);
                return 0;
        }
    }
    return lowToHigh * 256 + flag + highToLow;
}

void series::SetConversionOptions(const char* text) {
    if (ErrorPending()) return;
    const int word = ParseConversionOptions(text);
    // The word 0 is also a valid result, so only the pending error tells a bad letter from an
    // empty text. The largest word, 6 * 256 + 128 + 6 = 1670, fits the 16 bits.
    if (ErrorPending()) return;
    SetConversionWord(static_cast<uint16_t>(word));
    MarkModified();
}
