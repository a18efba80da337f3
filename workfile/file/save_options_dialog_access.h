// How a workfile save reaches the save-options dialog, which lives in the
// window kit above this layer. Without a registration no dialog can be
// shown and the storage settings decide alone, as in a program.
#pragma once

// The bits of the workfile storage word (the setting "WF Storage Options").
inline constexpr int kStorageSinglePrecision = 0x100;
inline constexpr int kStorageCompressed = 0x200;
inline constexpr int kStoragePrompt = 8;

struct SaveOptionsDialogAccess {
    // Runs the dialog on the storage word: 1 on OK with the word edited, 0
    // on Cancel. global is the form that edits the default of every save.
    int (*Run)(int* storageWord, bool global) = nullptr;
};
void RegisterSaveOptionsDialog(const SaveOptionsDialogAccess& access);
const SaveOptionsDialogAccess& GetSaveOptionsDialog();
