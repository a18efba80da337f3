// In-process clipboard store.
#include "platform/clipboard.h"

#include <mutex>

namespace platform {
namespace {
std::mutex clipboardMutex;
// Made on first use, so that loading the library runs no constructor.
std::string& ClipboardText() {
    static std::string text;
    return text;
}
}  // namespace

bool SetClipboardText(const char* text) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardText() = text ? text : "";
    return true;
}

std::string GetClipboardText() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    return ClipboardText();
}

}  // namespace platform
