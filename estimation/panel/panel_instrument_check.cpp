// The instrument count check of a panel equation written by the estimation
// dialog: the instruments counted against the observations they are read
// over, and the question before a very large set.
#include "estimation/panel/panel_instrument_check.h"

#include <memory>
#include <string>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes_recent.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "estimation/equation/method_codes.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "workfile/pages/workfile.h"

namespace {

// Beyond this many instruments the user confirms the estimation.
constexpr int kInstrumentQuestionCount = 500;
constexpr int kAnswerYes = 6;

}  // namespace

void CheckPanelInstrumentCount(Equation& equation) {
    if (ErrorPending()) return;
    const int method = equation.coarseMethod;
    if (method != kMethodTSLS && method != kMethodGMM) return;
    // A missing list is the estimation's to report.
    if (!equation.instruments || TrimmedBlanks(*equation.instruments).empty()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->IsPanel()) return;
    PanelEqTran options(method);
    options.ParseOptions(&equation.options);
    if (ErrorPending()) return;
    const std::string regression = BuildPanelRegressionText(equation.specification, options);
    const std::string instrumentText = BuildPanelInstrumentText(*equation.instruments, regression, options);
    // Lists that do not read (dynamic terms, unknown names) are the
    // estimation's to report, with its own words.
    std::unique_ptr<series_list> instruments = ListOfWords(SpecificationWords(instrumentText));
    if (ErrorPending()) {
        ClearError();
        return;
    }
    std::unique_ptr<series_list> regressors;
    if (SpecificationAssignmentSign(equation.specification) == std::string::npos) {
        regressors = ListOfWords(SpecificationWords(regression));
        if (ErrorPending()) {
            ClearError();
            regressors.reset();
        }
    }
    sample included(page, equation.sampleText.c_str());
    if (ErrorPending()) return;
    if (regressors) included.ExcludeMissing(*regressors, nullptr, 0);
    included.ExcludeMissing(*instruments, nullptr, 0);
    if (ErrorPending()) return;
    int observations = 0;
    for (int t = 0; t < page->ObservationCount(); ++t) observations += included.IsIncluded(t) ? 1 : 0;
    const int count = instruments->Count();
    if (count > observations) {
        SetError(kErrorMoreInstrumentsThanObservations);
        return;
    }
    if (count <= kInstrumentQuestionCount || IsProgramRunning()) return;
    const auto ask = GetObjectWindowAccess().AskQuestion;
    if (!ask) return;
    const std::string question = "Number of instruments is " + std::to_string(count) + ". Do you wish to continue.";
    if (ask("MSG_QUESTION_YN", question.c_str()) != kAnswerYes) SetError(kErrorExcessiveInstruments);
}
