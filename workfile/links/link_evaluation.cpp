// The evaluation of links by date through the page matching: a conversion
// code becomes the options of the conversion by dates.
#include "workfile/links/link_evaluation.h"

#include "core/numbers/contraction.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "workfile/matching/page_match.h"

namespace {

bool IsText(nobject& object) { return object.GetValueTypeCode() == kTypeAlpha; }

}  // namespace

int ResolveFrequencyConversion(int code, int ownWord) {
    const int fallback = GetProgramSettings().Option(kKeyFrequencyConversion);
    int high = code & 0xF;
    int partial = code & 0x80;
    if (high == 0) {
        high = ownWord & 0xF;
        partial |= ownWord & 0x80;
        if (high == 0) {
            high = fallback & 0xF;
            partial |= fallback & 0x80;
        }
    }
    int low = (code >> 8) & 0xF;
    if (low == 0) low = (ownWord >> 8) & 0xF;
    if (low == 0) low = (fallback >> 8) & 0xF;
    return (low << 8) | partial | high;
}

PageMatchOptions OptionsOfConversion(int code, bool text) {
    PageMatchOptions options;
    const int high = code & 0xF;
    if (high == 0 || high == 1) {
        // Texts have no mean: the common value of the period stands.
        options.method = text ? kContractUnique : kContractMean;
    } else {
        options.method = ContractionStatCode(high);
    }
    options.propagateNA = (code & 0x80) != 0;
    const int low = code & 0xF00;
    options.highMethod = low ? low : 256;
    return options;
}

bool ConvertLinkByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                       int conversionCode) {
    const bool text = IsText(source);
    PageMatchOptions options = OptionsOfConversion(conversionCode, text);
    if (ErrorPending()) return false;
    int matched = 0;
    if (!text) return CopyBetweenPages(destination, destinationPage, source, sourcePage, options, &matched);
    // Texts are matched by the periods of both pages' dates.
    PageMatchSide destinationSide, sourceSide;
    destinationSide.page = &destinationPage;
    destinationSide.byDate = true;
    sourceSide.page = &sourcePage;
    sourceSide.byDate = true;
    return MatchPagesByKeys(destination, destinationSide, source, sourceSide, 0, options, &matched);
}
