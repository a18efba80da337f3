// Conversion between the Windows-1252 text kept inside the system and the
// UTF-8 of files and terminals.
#pragma once

#include <string>

namespace platform {

// The text converted to Windows-1252 when it is valid UTF-8 holding at
// least one multi-byte character that Windows-1252 can show; otherwise the
// text unchanged (it is taken to be Windows-1252 already). Characters that
// Windows-1252 cannot show become "?"; when replaced is given it receives
// how many did (0 when the text was kept unchanged), so that the caller can
// say what was lost and where.
std::string Utf8ToWindows1252IfValid(const std::string& text, size_t* replaced = nullptr);

// The Windows-1252 text as UTF-8.
std::string Windows1252ToUtf8(const std::string& text);

}  // namespace platform
