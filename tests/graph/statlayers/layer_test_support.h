// What the statistical layer tests share: the status bar caught in a
// string, and option words from text.
#pragma once

#include <string>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "graph/statlayers/option_words.h"
#include "support/scoped_hook.h"

// While it lives, status-bar texts land in Last() instead of a window.
class CaughtStatusBar {
public:
    CaughtStatusBar() : hook_(MakeHook()) { Last().clear(); }
    static std::string& Last() {
        static std::string text;
        return text;
    }

private:
    static ObjectWindowAccess MakeHook() {
        ObjectWindowAccess access = GetObjectWindowAccess();
        access.SetStatusMessage = [](const char* text) { Last() = text; };
        return access;
    }
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook_;
};

// The pending error's code and detail as "1912 detail", "" when none; the
// error is cleared.
inline std::string TakeError() {
    if (!ErrorPending()) return "";
    std::string text = std::to_string(ErrorCode()) + " " + CurrentError().detail.c_str();
    ClearError();
    return text;
}
