// In-process clipboard store.
#include "platform/clipboard.h"

#include <mutex>

#include "platform/windows1252.h"

namespace platform {
namespace {

// The single content that all the functions below share, read and written under clipboardMutex.
// The format field tells which of text, enhanced and picture is current, while the named formats
// and the locale accompany whichever it is. The empty flag is needed besides the format because an
// emptied clipboard and one holding an empty text both have format kText.
struct ClipboardStore {
    ClipboardFormat format = ClipboardFormat::kText;
    bool empty = true;
    std::string text;
    std::vector<uint8_t> enhanced;
    MetafilePicture picture;
    // Non-empty while someone holds the clipboard open. Changes to the content are then refused,
    // but reading goes on as usual.
    std::string holder;
    std::vector<std::pair<std::string, std::string>> named;
    bool hasLocale = false;
    uint32_t locale = 0;
};

// Format names compare as the window system registers them: without regard
// to case.
bool SameName(const std::string& stored, const char* name) {
    size_t i = 0;
    for (; i < stored.size(); ++i) {
        // Stops at the end of a shorter name before reading past its terminator: "CS" against a
        // stored "CSV" ends here.
        if (name[i] == '\0') return false;
        if (CharUpperByte(static_cast<unsigned char>(stored[i])) != CharUpperByte(static_cast<unsigned char>(name[i])))
            return false;
    }
    // The stored name is used up, so the names match only if the other one ends here too; "CSV2"
    // does not match "CSV".
    return name[i] == '\0';
}

// Not recursive: a public function that called another one while holding it would deadlock. Store
// and Open take no lock themselves and rely on the caller's.
std::mutex clipboardMutex;
// Made on first use, so that loading the library runs no constructor.
ClipboardStore& Store() {
    static ClipboardStore store;
    return store;
}

// Empties the store for a new content; false while someone holds it open.
bool Open(ClipboardStore& store) {
    // Tested before anything is cleared, so a refused change leaves the old content whole.
    if (!store.holder.empty()) return false;
    store.text.clear();
    store.enhanced.clear();
    store.picture = MetafilePicture{};
    store.named.clear();
    store.hasLocale = false;
    store.locale = 0;
    // Assumes that a content follows: the caller must still set the format, and EmptyClipboard
    // turns the flag back on.
    store.empty = false;
    return true;
}

}  // namespace

bool SetClipboardText(const char* text) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    if (!Open(store)) return false;
    store.format = ClipboardFormat::kText;
    // A null text is stored as an empty one, which still counts as text on the clipboard.
    store.text = text ? text : "";
    return true;
}

std::string GetClipboardText() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    const ClipboardStore& store = Store();
    // Needs no test of the empty flag, since Open has cleared the text by then and the result is
    // "" either way.
    return store.format == ClipboardFormat::kText ? store.text : std::string();
}

bool SetClipboardEnhancedMetafile(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    if (!Open(store)) return false;
    store.format = ClipboardFormat::kEnhancedMetafile;
    store.enhanced = bytes;
    return true;
}

bool SetClipboardMetafilePicture(const MetafilePicture& picture) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    if (!Open(store)) return false;
    store.format = ClipboardFormat::kMetafilePicture;
    store.picture = picture;
    return true;
}

std::vector<uint8_t> GetClipboardEnhancedMetafile() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    const ClipboardStore& store = Store();
    return store.format == ClipboardFormat::kEnhancedMetafile ? store.enhanced : std::vector<uint8_t>();
}

MetafilePicture GetClipboardMetafilePicture() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    const ClipboardStore& store = Store();
    return store.format == ClipboardFormat::kMetafilePicture ? store.picture : MetafilePicture();
}

bool ClipboardHasFormat(ClipboardFormat format) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    const ClipboardStore& store = Store();
    // Without the flag, an emptied clipboard would report text, because its format is kText.
    return !store.empty && store.format == format;
}

bool EmptyClipboard() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    if (!Open(store)) return false;
    store.format = ClipboardFormat::kText;
    store.empty = true;
    return true;
}

bool AddClipboardNamedFormat(const char* name, const std::string& data) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    // Tests the holder directly instead of calling Open, which would drop the content this format
    // is to be added to.
    if (!store.holder.empty() || !name) return false;
    for (auto& entry : store.named) {
        // A name already present keeps its place and its first spelling and only gets the new
        // data, so no name occurs twice.
        if (SameName(entry.first, name)) {
            entry.second = data;
            return true;
        }
    }
    store.named.emplace_back(name, data);
    return true;
}

bool ClipboardHasNamedFormat(const char* name) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    for (const auto& entry : Store().named)
        if (name && SameName(entry.first, name)) return true;
    return false;
}

std::string GetClipboardNamedFormat(const char* name) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    for (const auto& entry : Store().named)
        if (name && SameName(entry.first, name)) return entry.second;
    // Also the answer for a format stored without data; ClipboardHasNamedFormat tells the two
    // apart.
    return std::string();
}

bool AddClipboardLocale(uint32_t locale) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    ClipboardStore& store = Store();
    // As for the named formats, Open is avoided here so that the text the locale belongs to
    // survives.
    if (!store.holder.empty()) return false;
    store.hasLocale = true;
    store.locale = locale;
    return true;
}

uint32_t GetClipboardLocale() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    return Store().hasLocale ? Store().locale : 0;
}

bool ClipboardHasText() {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    const ClipboardStore& store = Store();
    return !store.empty && store.format == ClipboardFormat::kText;
}

void HoldClipboardOpen(const std::string& owner) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    // Holds do not nest: a second owner replaces the first, and a single empty name releases the
    // clipboard whoever held it.
    Store().holder = owner;
}

}  // namespace platform
