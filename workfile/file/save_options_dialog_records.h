// The record of the save-options dialog ("WF_SAVEOPT"), which a workfile
// save runs through the dialog host, and the bits of the storage word it
// edits. Without the window kit no dialog can be shown and the storage
// settings decide alone, as in a program.
#pragma once

#include "core/objects/dialog_host.h"

// The bits of the workfile storage word (the setting "WF Storage Options").
inline constexpr int kStorageSinglePrecision = 0x100;
inline constexpr int kStorageCompressed = 0x200;
inline constexpr int kStoragePrompt = 8;

// The storage word of one save; OK writes the edited word.
struct SaveOptionsRecord : DialogRecord {
    int storageWord = 0;
};
