// The group definition screen: the members as editable lines, and the
// redefinition of the group from the edited lines.
#include "data/groups/group_def_screen.h"

#include <string>

#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"

namespace {

constexpr int kScreenCapacity = 1000;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerNo = 7;
constexpr const char* kHeader = "Edit series expressions below this line -- ' UpdateGroup' applies edits to Group.";

}  // namespace

GroupDefScreen::GroupDefScreen(series_list* group) : TextObject(kScreenCapacity), group_(group) {
    // This reference is paired with the drop in the destructor, so group_ stays valid for Apply
    // even if other holders let go of the group.
    if (group_) group_->AddRef();
    AppendLine(vstring(kHeader), true);
    // Without a group the screen is the header alone, and Apply returns 0.
    if (!group_) return;
    const std::string members = group_->GetMemberListText(true, false);
    command words(vstring(members.c_str()));
    for (int i = 0; i < group_->Count() && !ErrorPending(); ++i) {
        vstring word = words.NextWord();
        // The member count bounds the loop, but the text may run out of words sooner.
        if (word.IsEmpty()) break;
        AppendLine(word, true);
    }
}

GroupDefScreen::~GroupDefScreen() {
    if (group_) group_->DropReference();
}

// A null text empties the screen and still counts as an edit.
void GroupDefScreen::SetEditedText(const char* text) {
    SetText(text ? text : "");
    modified_ = true;
}

int GroupDefScreen::Apply() {
    if (!group_) return 0;
    // An error already pending is left for its owner; past this point a pending error can only
    // come from the steps below.
    if (ErrorPending()) return 0;
    FirstLine(false);
    std::string definition;
    // Line breaks turn into blanks, so lines X and LOG(Y) are joined as " X LOG(Y)", and one line
    // may hold several members.
    while (vstring* line = ReadLine(false, -1, false)) {
        definition += ' ';
        definition += line->c_str();
    }
    vstring upper;
    upper.AssignUpperOutsideQuotes(definition.c_str());
    group_->Redefine(upper.c_str());
    // Leaving before modified_ is cleared keeps the edits open for correction and another attempt.
    if (ErrorPending()) {
        ShowError();
        return 0;
    }
    modified_ = false;
    group_->MarkModified();
    RepaintStaleObjectWindows();
    return 1;
}

int GroupDefScreen::Refresh() {
    if (!modified_) return 1;
    // A running program gets no question; the edits are applied directly.
    if (IsProgramRunning()) return Apply();
    const int answer = AskWindowQuestion("MSG_QUESTION_YNC", "Changes have been made. Do you want to update the Group?",
                                         kAnswerCancel);
    if (answer == kAnswerCancel) return 0;
    // modified_ stays set after No, so a later Refresh asks again.
    if (answer == kAnswerNo) return 1;
    // Every answer other than Cancel and No applies the edits.
    return Apply();
}
