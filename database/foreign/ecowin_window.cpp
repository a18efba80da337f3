// The EcoWin browse window: opening it on a database, its pane and the
// browser's events, and the import of the selected series as rows.
#include "database/foreign/ecowin_window.h"

#include <algorithm>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/ox_database.h"

namespace {

SeriesBrowserProvider& Provider() {
    static SeriesBrowserProvider provider;
    return provider;
}

std::vector<std::unique_ptr<TEcoWinBase>>& Windows() {
    static std::vector<std::unique_ptr<TEcoWinBase>> windows;
    return windows;
}

// The fields as a row: the first separator a column mark of width 4, every
// later one of width 10. The native library parts the fields by commas, of
// which only the two before the description count (a description may hold
// commas of its own); a library that parts them by tabs is read so too.
std::string RowText(const std::string& fields) {
    const std::string trimmed = TrimmedBlanks(fields, " \t\r\n");
    const bool tabs = trimmed.find('\t') != std::string::npos;
    std::string text;
    int separators = 0;
    for (char c : trimmed) {
        const bool separator = tabs ? c == '\t' : c == ',' && separators < 2;
        if (!separator) {
            text += c;
            continue;
        }
        text += '\x01';
        text += separators == 0 ? '\x04' : '\x0a';
        ++separators;
    }
    return text;
}

}  // namespace

SeriesBrowserProvider RegisterSeriesBrowserProvider(SeriesBrowserProvider provider) {
    SeriesBrowserProvider previous = std::move(Provider());
    Provider() = std::move(provider);
    return previous;
}

std::string EcoWinRowName(const std::string& code) {
    std::string name = code;
    const size_t colon = name.find(':');
    if (colon != std::string::npos) {
        const std::string prefix = name.substr(0, colon);
        if (EqualsNoCase(prefix, "ew")) name = name.substr(colon + 1);
        else name = prefix + "\\" + name.substr(colon + 1);
    }
    return UpperAscii(name);
}

// --- the sink -----------------------------------------------------------------------------

int CMtickSeriesBrowseUIEvents::SelectionChanged() {
    if (pane_) pane_->ImportSelection();
    return 0;
}

int CMtickSeriesBrowseUIEvents::CloseRequested() {
    if (!pane_) return 0;
    // The close runs as a posted WM_CLOSE would, after the event: the
    // window goes, and this sink lives on while the browser holds it.
    TEcoWinBase* window = pane_->Window();
    CloseEcoWinWindow(window);
    return 0;
}

// --- the pane -----------------------------------------------------------------------------

TEcoWinSub::~TEcoWinSub() { OnClose(); }

int TEcoWinSub::InitPane() {
    controlWidth = 650;
    controlHeight = 500;
    if (Provider()) browser_ = Provider()(*database_);
    if (!browser_) {
        // The library's error is reported; the pane stays, without a browser.
        if (ErrorPending()) ShowError();
        return 1;
    }
    sink_ = std::make_shared<CMtickSeriesBrowseUIEvents>(this);
    connected_ = browser_->Advise(sink_);
    return 1;
}

void TEcoWinSub::ImportSelection() {
    if (!browser_ || !database_) return;
    if (browser_->HasSelection()) {
        BrowserValue value = browser_->Selection();
        SafeArrayAccessor selection(value);
        for (int k = 0; k < selection.ElementCount(); ++k) {
            if (PumpMessages()) break;
            const std::string name = EcoWinRowName(selection.Element(k));
            if (name.empty() || database_->HoldsRow(name)) continue;
            const std::string fields = database_->SelectObjectFields(name.c_str(), " Freq, Start, Description,").c_str();
            if (ErrorPending()) break;
            database_->AppendRow(database_->MakeRow(name.c_str(), kTypeSeries, RowText(fields).c_str()));
        }
    }
    if (ErrorPending()) ShowError();
}

void TEcoWinSub::OnSize(int width, int height) {
    controlWidth = width;
    controlHeight = height;
}

void TEcoWinSub::OnClose() {
    if (database_ && window_ && database_->ecoWinWindow == window_) database_->ecoWinWindow = nullptr;
    if (sink_) sink_->Detach();
    if (browser_ && connected_) browser_->Unadvise();
    connected_ = false;
    sink_.reset();
    browser_.reset();
}

// --- the window ---------------------------------------------------------------------------

TEcoWinBase::~TEcoWinBase() {
    if (pane_) pane_->OnClose();
}

std::vector<TEcoWinBase::PaintedText> TEcoWinBase::StartupMessage() const {
    return {{10, 15, kTitle},
            {10, 50, "Initializing EcoWin browser control"},
            {10, 70, "This may take some time, please be patient."}};
}

TEcoWinSub* TEcoWinBase::CreatePane() {
    pane_ = std::make_unique<TEcoWinSub>(this, database_);
    database_->ecoWinWindow = this;
    return pane_.get();
}

void TEcoWinBase::OnGetMinMaxInfo(int* minimumWidth, int* minimumHeight) {
    *minimumWidth = minimumWidth_;
    *minimumHeight = minimumHeight_;
    minimumWidth_ = minimumHeight_ = 50;
}

const std::vector<std::unique_ptr<TEcoWinBase>>& EcoWinWindows() { return Windows(); }

void CloseEcoWinWindow(TEcoWinBase* window) {
    auto& windows = Windows();
    auto found = std::find_if(windows.begin(), windows.end(), [&](const auto& held) { return held.get() == window; });
    if (found == windows.end()) return;
    std::unique_ptr<TEcoWinBase> closing = std::move(*found);
    windows.erase(found);
    if (closing->Pane()) closing->Pane()->OnClose();
}

void CloseAllEcoWinWindows() {
    while (!Windows().empty()) CloseEcoWinWindow(Windows().back().get());
}

bool OpenEcoWinBrowser(oxDatabase* database, bool clearRows) {
    if (ErrorPending() || !database) return false;
    if (!Provider()) {
        SetErrorWithChars(kErrorDatabase, "", "format not available");
        return false;
    }
    if (clearRows) database->ClearRows();
    if (database->ecoWinWindow) {
        database->ecoWinWindow->BringToTop();
        return true;
    }
    database->SetQueryText("EcoWin selected");
    auto window = std::make_unique<TEcoWinBase>(database);
    TEcoWinBase* made = window.get();
    Windows().push_back(std::move(window));
    made->CreatePane()->InitPane();
    return true;
}
