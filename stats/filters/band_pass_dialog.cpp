// The band-pass dialog's remembered record and its filling.
#include "stats/filters/band_pass_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"

namespace {

// Six becomes "6.0" and 1.96 rounds to "2.0". The buffer size given to snprintf cuts a longer text
// short.
std::string OneDecimal(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", x);
    return text;
}

}  // namespace

BandPassDialogRecord& RememberedBandPassRecord() {
    static BandPassDialogRecord record;
    return record;
}

// Matches only the first two characters after leading spaces, so "name" also reads as NA. "  12x"
// gives 12, and blank text gives 0.
double DialogNumber(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    if (text.compare(start, 2, "NA") == 0 || text.compare(start, 2, "na") == 0) return NA;
    return std::strtod(text.c_str() + start, nullptr);
}

void FillBandPassDialogRecord(BandPassDialogRecord& record, const std::string& cycleName,
                              const std::string& nonCyclicalName, const std::string& weightName, double low,
                              double high, int lag) {
    record.cycleName = cycleName.substr(0, 24);
    record.nonCyclicalName = nonCyclicalName.substr(0, 24);
    record.weightName = weightName.substr(0, 24);
    const double rememberedLow = DialogNumber(record.lowText), rememberedHigh = DialogNumber(record.highText);
    // Both periods are replaced together, so the pair stays consistent. A fresh record holds "0"
    // and "0"; with a low of 6 and a high of 32 it becomes "6.0" and "32.0".
    if (IsMissing(rememberedLow) || rememberedLow < 2 || IsMissing(rememberedHigh) ||
        !(rememberedHigh > rememberedLow)) {
        record.lowText = OneDecimal(low);
        record.highText = OneDecimal(high);
    }
    const double rememberedLag = DialogNumber(record.lagText);
    // The cast truncates, so "0.9" counts as 0 and is replaced.
    if (IsMissing(rememberedLag) || static_cast<int>(rememberedLag) < 1) record.lagText = std::to_string(lag);
}
