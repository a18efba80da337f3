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
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (IsProgramRunning() || !windows.AskQuestion) return true;
    if (windows.AskQuestion("MSG_QUESTION_YN", text.c_str()) == kAnswerYes) return true;
    SetError(kErrorSilent);
    ClearStatusText();
    return false;
}

bool Confirm(const std::string& text) { return !questionsOn || AskYesNo(text); }

int AskYesNoCancel(const std::string& text, int unattendedAnswer) {
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (IsProgramRunning() || !windows.AskQuestion) return unattendedAnswer;
    return windows.AskQuestion("MSG_QUESTION_YNC", text.c_str());
}

void ShowNotice(const std::string& text) {
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (IsProgramRunning() || !windows.AskQuestion) return;
    windows.AskQuestion("MSG_EXCLAMATION", text.c_str());
}
