// The alias map of a database as an editable text: one pair of a
// workfile-side name and a database-side name a line ("GDP=GDP_REAL"),
// sorted. Leaving a changed screen asks whether to update the map; yes
// reads the upper-cased text back into the map and saves it in the alias
// file under the database's key.
#pragma once

#include <string>

#include "core/objects/text_object.h"

class AliasScreen : public TextObject {
public:
    // The map of the handle written sorted (the text grows past its first
    // 32,000 characters for a longer map).
    AliasScreen(int map, std::string key);

    // The editor's text replaces the screen's and marks it changed.
    void SetEditedText(const char* text);
    // The editor has put its text into the screen.
    void MarkEdited() { modified_ = true; }
    bool IsModified() const { return modified_; }

    // The text, upper-cased, becomes the map, which is saved to the alias
    // file; false with the error (the screen stays changed).
    bool Apply();
    // Whether the screen may be left (always 1): an unchanged screen
    // leaves at once; while a program runs the edits are applied; else
    // "Changes have been made. Do you want to update the Alias Map?" is
    // asked, No dropping them. A failed save is shown.
    int Refresh() override;

private:
    int map_;
    std::string key_;
    bool modified_ = false;
};
