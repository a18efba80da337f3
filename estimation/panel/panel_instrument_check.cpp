// The instrument count check of a panel equation written by the estimation
// dialog: the instruments counted against the observations they are read
// over, and the question before a very large set.
#include "estimation/panel/panel_instrument_check.h"

#include <memory>
#include <string>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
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
    // The instrument matrix of the estimation's own data set-up; what
    // keeps it from being built is the estimation's to report.
    int count = 0, observations = 0;
    {
        PanelHandler handler(equation);
        if (!handler.CountInstrumentColumns(count, observations)) {
            ClearError();
            return;
        }
    }
    if (count > observations) {
        SetError(kErrorMoreInstrumentsThanObservations);
        return;
    }
    if (count <= kInstrumentQuestionCount || IsProgramRunning()) return;
    const std::string question = "Number of instruments is " + std::to_string(count) + ". Do you wish to continue.";
    if (AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), kAnswerYes) != kAnswerYes) SetError(kErrorExcessiveInstruments);
}
