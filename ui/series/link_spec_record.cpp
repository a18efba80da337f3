// The link record's fill from a link and its application to one.
#include "ui/series/link_spec_record.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/settings/text_settings.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "workfile/links/series_link.h"

namespace {

// Bit 7 lies between the two four-bit method numbers (bits 0-3 and 8-11), so adding it disturbs
// neither.
constexpr int kNoPartialFlag = 128;

std::string TrimmedUpper(const std::string& text) {
    return Upper1252(TrimmedBlanks(text, kSpacesAndTabs));
}

// The quantile with at most three significant digits, without the zeros
// the format pads with.
std::string QuantileText(double quantile) {
    // "%.3g" drops trailing zeros: 0.25 gives "0.25", shown as ".25". Very small values come out
    // in exponent form, such as "1e-05", and keep their text because they do not start with "0.".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", quantile);
    std::string text = buffer;
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    return text;
}

}  // namespace

std::string InDisplayCase(const char* name) {
    std::string shown = name ? name : "";
    // tolower is defined only for unsigned char values and EOF, so a character above 127 must be
    // cast first where char is signed.
    if (LowerCaseDisplay())
        for (char& c : shown) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return shown;
}

// The order is the list order on screen, so both conversions and the labels depend on it: code 15
// is at position 0, code 2 at position 4.
const std::vector<int>& AlphaContractionCodes() {
    static const std::vector<int> codes = {15, 16, 13, 14, 2, 3, 11, 12};
    return codes;
}

int AlphaContractionAt(int position) {
    const std::vector<int>& codes = AlphaContractionCodes();
    if (position < 0 || position >= static_cast<int>(codes.size())) return codes[0];
    return codes[static_cast<size_t>(position)];
}

int AlphaContractionPosition(int code) {
    const std::vector<int>& codes = AlphaContractionCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return 0;
}

std::vector<std::string> ContractionItemsFor(LinkSpecRecord& link) {
    std::vector<std::string> items;
    if (link.alpha) {
        for (int code : AlphaContractionCodes()) items.push_back(LinkContractionLabel(code));
        // An unknown code also maps to position 0, so only the trip back tells the cases apart.
        // Code 5 goes to position 0 and returns as 15, so it is replaced; code 2 goes to position
        // 4 and returns as 2, so it stays.
        if (AlphaContractionAt(AlphaContractionPosition(link.contraction)) != link.contraction)
            link.contraction = AlphaContractionAt(0);
    } else {
        // Labels are added in code order from 0, which lets ContractionPositionOf return a numeric
        // link's code as its position.
        for (int code = 0; code < kContractionCount; ++code) items.push_back(LinkContractionLabel(code));
    }
    return items;
}

int ContractionPositionOf(const LinkSpecRecord& link) {
    return link.alpha ? AlphaContractionPosition(link.contraction) : link.contraction;
}

// Inserting or moving an entry would change the meaning of existing conversion codes: "Sum
// observations" is number 2 because it stands at position 2.
const std::vector<std::string>& LinkHighToLowItems() {
    static const std::vector<std::string> items = {"Specified in series", "Average observations",
                                                   "Sum observations",    "First observation",
                                                   "Last observations",   "Max observation",
                                                   "Min observation",     "No down conversions"};
    return items;
}

const std::vector<std::string>& LinkLowToHighItems() {
    static const std::vector<std::string> items = {"Specified in series",     "Constant-match average",
                                                   "Constant-match sum",      "Quadratic-match average",
                                                   "Quadratic-match sum",     "Linear-match last",
                                                   "Cubic-match last",        "No up conversions"};
    return items;
}

void LinkSpecRecord::Init() { *this = LinkSpecRecord(); }

// Code 643 is 2 x 256 + 128 + 3: high-to-low 3, low-to-high 2, partial periods not converted.
void LinkSpecRecord::SetConversionCode(int code) {
    highToLow = code & 0xF;
    lowToHigh = (code >> 8) & 0xF;
    noPartial = (code & kNoPartialFlag) != 0;
}

int LinkSpecRecord::GetConversionCode() const {
    int code = lowToHigh * 256 + highToLow;
    // With both methods at 0 the flag is dropped, so it does not survive a round trip through the
    // code.
    if (code != 0 && noPartial) code += kNoPartialFlag;
    return code;
}

void LinkSpecRecord::FromLink(seriesLink& link) {
    // The link counts its methods from 1 and the record from 0; ApplyOptions adds the 1 back.
    mergeBy = link.method - 1;
    contraction = link.contraction;
    SetConversionCode(link.conversionCode);
    quantileText = QuantileText(link.quantile);
    naCategory = link.naCategory;
    sourceSeries = InDisplayCase(link.sourceSeriesName.c_str());
    sourcePage = InDisplayCase(link.sourcePageName.c_str());
    sourceIds = InDisplayCase(link.sourceIdentifiers.c_str());
    destinationIds = InDisplayCase(link.destinationIdentifiers.c_str());
    sampleText = InDisplayCase(link.sampleText.c_str());
    // A link without values counts as numeric; its text kind is asked only when values exist.
    alpha = link.HasValues() && link.IsTextValued() ? 1 : 0;
    linkAllowedByPage = 1;
}

void LinkSpecRecord::ApplyOptions(seriesLink& link) const {
    link.method = mergeBy + 1;
    link.contraction = contraction;
    link.conversionCode = GetConversionCode();
    link.sourceIdentifiers = command(TrimmedUpper(sourceIds).c_str());
    link.destinationIdentifiers = command(TrimmedUpper(destinationIds).c_str());
    link.sampleText = TrimmedUpper(sampleText).c_str();
    link.naCategory = naCategory;
    char* end = nullptr;
    const std::string quantile = TrimmedBlanks(quantileText, kSpacesAndTabs);
    const double q = std::strtod(quantile.c_str(), &end);
    // The whole trimmed text must be the number: ".5" gives 0.5, while ".5x" and "1" give 0.25.
    // NaN fails both comparisons and also falls back.
    link.quantile = (!quantile.empty() && end && *end == '\0' && q > 0 && q < 1) ? q : 0.25;
}

void LinkSpecRecord::ApplyToLink(seriesLink& link) const {
    ApplyOptions(link);
    const std::string series = TrimmedUpper(sourceSeries);
    const std::string page = TrimmedUpper(sourcePage);
    // The comparison must come before the assignments below, which would hide any change. It uses
    // the trimmed upper-case names, so lower case used only for display does not count as a new
    // source.
    if (series != link.sourceSeriesName.c_str() || page != link.sourcePageName.c_str()) link.firstEvaluation = 1;
    link.sourceSeriesName = series.c_str();
    link.sourcePageName = page.c_str();
}
