// In-process clipboard store.
#include "platform/clipboard.h"

#include <mutex>

namespace platform {
namespace {
std::mutex clipboardMutex;
std::string clipboardText;
}  // namespace

bool SetClipboardText(const char* text) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    clipboardText = text ? text : "";
    return true;
}

std::string GetClipboardText() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    return clipboardText;
}

}  // namespace platform
