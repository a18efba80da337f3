// The clipboard of the headless build: an in-process store of plain text.
#pragma once

#include <string>

namespace platform {

// Empties the clipboard and puts the text on it; false when it cannot be
// opened.
bool SetClipboardText(const char* text);
// The plain text on the clipboard ("" when it holds none).
std::string GetClipboardText();

}  // namespace platform
