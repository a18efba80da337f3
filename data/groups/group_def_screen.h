// GroupDefScreen, view 2 of a group: an editable text listing the group's
// members one per line under a header line; applying the edited lines
// redefines the group.
//
// The screen is rebuilt from the group each time the view is made and holds
// a reference to the group for its lifetime (the window that shows it owns
// the screen).
#pragma once

#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"

class series_list;

class GroupDefScreen : public TextObject {
public:
    // The header "Edit series expressions below this line -- ' UpdateGroup'
    // applies edits to Group." and one line per member: the words of the
    // member list text (unnamed formulas included, duplicates kept), a
    // parenthesised member whole.
    explicit GroupDefScreen(series_list* group);
    ~GroupDefScreen() override;

    int GetTypeCode() const override { return kTypeText; }
    int GetViewMenuIndex() const override { return 24; }

    // The editor's text replaces the screen's and marks it modified.
    void SetEditedText(const char* text);
    // The editor has put its text into the screen.
    void MarkEdited() { modified_ = true; }
    bool IsModified() const { return modified_; }
    series_list* Group() const { return group_; }

    // The lines after the header, each preceded by a blank and upper-cased
    // outside double quotes, redefine the group. An error is shown at once
    // and 0 returned (the screen keeps its edits and stays modified);
    // otherwise the screen is no longer modified, the group is stamped and
    // 1 returned.
    int Apply();
    int UpdateGroup() { return Apply(); }
    // Whether the screen may be left: 1 when it is not modified; while a
    // program runs, the result of Apply; otherwise the answer to "Changes
    // have been made. Do you want to update the Group?": Cancel 0 (the
    // edits stay), No 1 without applying, Yes the result of Apply.
    int Refresh() override;

private:
    series_list* group_;
    bool modified_ = false;
};
