// The question switch and the confirmation questions of restructuring.
#include "workfile/restructure/structure_questions.h"

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"

namespace {

constexpr int kAnswerYes = 6;
bool questionsOn = true;

}  // namespace

bool QuestionsOn() { return questionsOn; }

QuestionSwitchScope::QuestionSwitchScope(bool on) { questionsOn = on; }
QuestionSwitchScope::~QuestionSwitchScope() { questionsOn = true; }

bool AskYesNo(const std::string& text) {
    if (IsProgramRunning() || AskWindowQuestion("MSG_QUESTION_YN", text.c_str(), kAnswerYes) == kAnswerYes) return true;
    SetError(kErrorSilent);
    ClearStatusText();
    return false;
}

bool Confirm(const std::string& text) { return !questionsOn || AskYesNo(text); }

int AskYesNoCancel(const std::string& text, int unattendedAnswer) {
    return IsProgramRunning() ? unattendedAnswer : AskWindowQuestion("MSG_QUESTION_YNC", text.c_str(), unattendedAnswer);
}

void ShowNotice(const std::string& text) {
    if (!IsProgramRunning()) AskWindowQuestion("MSG_EXCLAMATION", text.c_str(), 0);
}
