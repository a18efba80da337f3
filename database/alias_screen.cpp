// The alias map screen of a database.
#include "database/alias_screen.h"

#include <cctype>
#include <utility>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "database/database_registry.h"
#include "database/oxdb/oxdb.h"

namespace {

constexpr int kScreenCharacters = 32000;
constexpr int kAnswerYes = 6;

// The map's text, its buffer grown until the whole map fits.
std::string MapText(int map) {
    for (int size = kScreenCharacters;; size *= 2) {
        std::vector<char> buffer(static_cast<size_t>(size));
        if (alias_map_write_to_buffer(map, buffer.data(), size) == 0) return buffer.data();
        const int failure = get_errno();
        clear_error();
        // Only a buffer too small is worth another try.
        if (failure != OXDB_ERR_IO || size > (1 << 26)) return std::string();
    }
}

void ReportMapFailure() {
    const std::string text = get_errmsg();
    clear_error();
    SetErrorWithChars(kErrorDatabase, "", text.c_str());
}

}  // namespace

AliasScreen::AliasScreen(int map, std::string key) : TextObject(kScreenCharacters), map_(map), key_(std::move(key)) {
    alias_map_sort(map_);
    clear_error();
    SetText(MapText(map_).c_str());
}

void AliasScreen::SetEditedText(const char* text) {
    SetText(text ? text : "");
    modified_ = true;
}

bool AliasScreen::Apply() {
    if (ErrorPending()) return false;
    std::string upper = Text() ? Text() : "";
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (alias_map_read_from_buffer(map_, upper.c_str()) != 0 || alias_map_sort(map_) != 0 ||
        alias_map_save(map_, AliasFilePath().c_str(), key_.c_str()) != 0) {
        ReportMapFailure();
        return false;
    }
    SetText(MapText(map_).c_str());
    modified_ = false;
    return true;
}

int AliasScreen::Refresh() {
    if (!modified_) return 1;
    if (!IsProgramRunning()) {
        const int answer =
            AskWindowQuestion("MSG_QUESTION_YN", "Changes have been made. Do you want to update the Alias Map?", 0);
        if (answer != kAnswerYes) {
            modified_ = false;
            return 1;
        }
    }
    if (!Apply()) ShowError();
    return 1;
}
