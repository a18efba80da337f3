// The observation of the current page read from a text and asked through
// the observation dialog.
#include "estimation/statespace/sample_obs_dialog.h"

#include <cctype>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "estimation/statespace/ss_specification.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

// Observations travel between numbers and labels through a sample built on the current page.
// Asking for one formats the starting observation as a label, lets the dialog edit that text, and
// parses the result back to a number. Without a page the label is empty and parsing raises an
// error.
std::string PageObservationLabel(int obs) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return std::string();
    sample range(page, -1, nullptr);
    return range.FormatObsLabel(obs).c_str();
}

int ParseSampleObservation(const std::string& text) {
    if (ErrorPending()) return -1;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return -1;
    }
    std::string word = TrimSpecText(text);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sample range(page, -1, nullptr);
    vstring token(word.c_str());
    const long long obs = word.empty() ? -1 : range.ParseObsToken(token, 0, false);
    // Valid numbers run from 0 to the observation count less one. Whatever error the parser raised
    // is replaced by the illegal sample error, so callers meet one code for a bad text.
    if (ErrorPending() || obs < 0 || obs >= page->ObservationCount()) {
        ClearError();
        SetErrorWithChars(kErrorIllegalSample, "", "");
        return -1;
    }
    return static_cast<int>(obs);
}

int AskSampleObservation(int obs) {
    if (ErrorPending() || !CanAskObservation()) return -1;
    std::string text = PageObservationLabel(obs);
    // The label is cut to 15 characters before the dialog receives it.
    if (text.size() > 15) text.resize(15);
    if (!AskObservationLabel(text)) return -1;
    return ParseSampleObservation(text);
}
