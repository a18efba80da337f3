// The confirmation questions of page restructuring: the question switch
// that callers consult before asking, and the yes/no question whose "no"
// ends the operation with the silent error 999.
#pragma once

#include <string>

// Whether callers ask their confirmation questions (on by default).
bool QuestionsOn();

// Sets the question switch for its lifetime and turns it on again after
// (not back to what it was: a nested caller that asks for questions gets
// them).
class QuestionSwitchScope {
public:
    explicit QuestionSwitchScope(bool on);
    ~QuestionSwitchScope();
    QuestionSwitchScope(const QuestionSwitchScope&) = delete;
    QuestionSwitchScope& operator=(const QuestionSwitchScope&) = delete;
};

// Asks in a "MSG_QUESTION_YN" box: true for yes. Inside a program, or
// with no window kit to ask, nothing is shown and the answer is yes. A
// "no" sets error 999 (which shows nothing) and clears the status text.
bool AskYesNo(const std::string& text);
// The same, but asked only while the question switch is on (yes when off).
bool Confirm(const std::string& text);
// A "MSG_QUESTION_YNC" box: 6 yes, 7 no, 2 cancel; outside an interactive
// session (a program, or no window kit) the answer given.
int AskYesNoCancel(const std::string& text, int unattendedAnswer);
// A "MSG_EXCLAMATION" notice, shown only outside programs.
void ShowNotice(const std::string& text);
