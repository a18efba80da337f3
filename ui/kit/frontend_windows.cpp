// The window and status side of the scripted and terminal front ends: the
// text of a window's view and of a command's output, the terminal's pager,
// and the status lines.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/export/export_settings.h"
#include "graph/graph.h"
#include "output/spool/spool_object.h"
#include "output/table/table.h"
#include "output/views/spread_sheet.h"
#include "platform/text_encoding.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/kit/sub_window.h"

namespace {

// Line ends as the terminal wants them: CR LF of the table renderer and of
// stored texts become LF, and the text ends with one.
std::string WithNewlines(const char* chars) {
    std::string text;
    for (const char* p = chars; *p; ++p)
        if (*p != '\r') text += *p;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

bool TextOfView(viewObject* view, std::string* text) {
    if (auto* table = dynamic_cast<Table*>(view)) {
        std::unique_ptr<TextObject> rendered(table->ToText(-1, -1, -1, -1, 0));
        if (!rendered) return false;
        *text = WithNewlines(rendered->Text());
        return true;
    }
    if (auto* shown = dynamic_cast<TextObject*>(view)) {
        *text = WithNewlines(shown->Text());
        return true;
    }
    return false;
}

// The text written as UTF-8; plain ASCII, the common case of long
// spreadsheets, goes out as it is. A passing status line still on the
// screen is wiped first, so that output never starts at its end.
void WriteAsUtf8(FILE* stream, const char* data, size_t size) {
    EraseTerminalStatus();
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i) ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii) {
        std::fwrite(data, 1, size, stream);
    } else {
        const std::string shown = platform::Windows1252ToUtf8(std::string(data, size));
        std::fwrite(shown.data(), 1, shown.size(), stream);
    }
}

// The text of a command's output, whose view the front end takes (unless
// it is the object itself): false with error 9800 for a view that has no
// text yet.
bool CommandOutputText(nobject& object, viewObject* view, std::string* text) {
    std::unique_ptr<viewObject> taken(static_cast<nobject*>(view) == &object ? nullptr : view);
    if (ErrorPending()) return false;
    if (view && TextOfView(view, text)) return true;
    if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "Showing this output as text", nullptr);
    return false;
}

// The word of the code the view was made for ("residual" of an
// equation's residual graph), from its class's table; "graph" for a graph
// object itself, for a view a procedure made (a forecast's graph, which
// carries no code) and for a code the table does not name.
std::string GraphViewWord(nobject* object, viewObject* view) {
    if (!object || !view || static_cast<nobject*>(view) == object || view->GetViewCode() <= 0) return "graph";
    const ObjectClassInfo* info = object->GetClassInfo();
    if (info && info->keywords) {
        for (const KeywordEntry* row = info->keywords; row->keyword; ++row)
            if (row->token == view->GetViewCode()) return row->keyword;
    }
    return "graph";
}

// A file name made of the object's name and the view's word, lower case,
// with anything but letters, digits and the underscore left out.
std::string GraphFileStem(nobject* object, const std::string& viewWord) {
    std::string name = object ? object->GetNameChars() : "";
    if (name.empty()) name = "untitled";
    std::string stem;
    for (char c : name + "_" + viewWord) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '_') stem += static_cast<char>(std::tolower(u));
    }
    return stem;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The working folder with a slash at its end ("" when it cannot be read:
// the name alone then stands for the file there).
std::string WorkingFolder() {
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return "";
    std::string folder = buffer;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Writes the graph as a PNG picture at TerminalGraphPath and its path on a
// line of the stream; false, with the error set, when it was not written.
bool WriteGraphPictureTo(FILE* stream, nobject* object, Graph& graph, const std::string& viewWord,
                         std::string* written = nullptr) {
    const std::string path = TerminalGraphPath(object, viewWord);
    if (written) *written = path;
    if (!graph.WriteBitmapImage(path.c_str(), kGraphFilePng, 1, 0, 0, 0)) return false;
    // A table the picture carries as drawn text is printed before it.
    std::string companion;
    if (graph.CompanionTable() && TextOfView(graph.CompanionTable(), &companion))
        WriteAsUtf8(stream, companion.data(), companion.size());
    // The path is the file system's own bytes, written as they are.
    std::fprintf(stream, "%s\n", path.c_str());
    std::fflush(stream);
    return true;
}

// A spool read as text: each member under its name, in the spool's order,
// the members of a spool member under "inner/name"; a graph member is
// pictured as the terminal pictures a graph view (its path on a line of
// its own) when pictures are wanted, and only named otherwise, so that a
// batch run that nobody reads writes no files.
bool SpoolText(SpoolViewObject& spool, const std::string& prefix, bool pictures, std::string* text) {
    for (int i = 0; i < spool.GetMemberCount(); ++i) {
        viewObject* member = spool.GetMember(i);
        if (!member) continue;
        const std::string title = prefix + spool.GetMemberTitle(i).c_str();
        if (auto* inner = dynamic_cast<SpoolViewObject*>(member)) {
            if (!SpoolText(*inner, title + "/", pictures, text)) return false;
            continue;
        }
        if (!text->empty()) *text += '\n';
        *text += title + "\n";
        if (auto* graph = dynamic_cast<Graph*>(member)) {
            if (!pictures) {
                *text += "(graph)\n";
                continue;
            }
            const std::string path = TerminalGraphPath(spool.GetRootSpool(), title);
            if (!graph->WriteBitmapImage(path.c_str(), kGraphFilePng, 1, 0, 0, 0)) return false;
            *text += path + "\n";
            continue;
        }
        std::string shown;
        if (TextOfView(member, &shown)) {
            *text += shown;
            continue;
        }
        if (ErrorPending()) return false;
        std::unique_ptr<viewObject> frozen(member->MakeFrozenCopy());
        if (frozen && TextOfView(frozen.get(), &shown)) {
            *text += shown;
            continue;
        }
        if (ErrorPending()) return false;
        *text += "(no text)\n";
    }
    return true;
}

}  // namespace

std::string TerminalGraphPath(nobject* object, const std::string& viewWord) {
    const std::string folder = WorkingFolder();
    const std::string stem = GraphFileStem(object, viewWord);
    std::string path = folder + stem + ".png";
    // A picture taken before is kept: the new one is numbered.
    for (int n = 2; FileExists(path); ++n) path = folder + stem + "_" + std::to_string(n) + ".png";
    return path;
}

bool WindowViewText(TBaseWindow& window, std::string* text, bool pictureGraphs) {
    text->clear();
    if (ErrorPending()) return false;
    viewObject* view = window.Pane() ? window.Pane()->View() : nullptr;
    if (view && TextOfView(view, text)) return true;
    if (auto* spool = dynamic_cast<SpoolViewObject*>(view)) {
        if (!SpoolText(*spool, "", pictureGraphs, text)) return false;
        if (text->empty()) *text = "(empty spool)\n";
        return true;
    }
    if (ErrorPending()) return false;
    // A view of another kind may still have a frozen form that reads as a
    // table or a text.
    if (view) {
        std::unique_ptr<viewObject> frozen(view->MakeFrozenCopy());
        if (frozen && TextOfView(frozen.get(), text)) return true;
        if (ErrorPending()) return false;
    }
    const std::string what = "(the " + window.GetTypeWord() + " view on the terminal)";
    SetErrorWithChars(kErrorNotAvailableYet, "Showing this view", what.c_str());
    return false;
}

bool Frontend::ShowProcedureView(nobject& object, viewObject* view) {
    if (static_cast<nobject*>(view) != &object) delete view;
    return false;
}

void Frontend::ShowHelpPage(const std::string& helpFolder, const std::string& page) {
    ShowStatus("Help: " + helpFolder + "/" + page);
}

bool Frontend::ShowHelpFile(const std::string&) { return false; }

// --- scripted ----------------------------------------------------------------------------

void ScriptedFrontend::OpenWindow(TBaseWindow& window) {
    ShownWindow shown{ShownWindow::kOpened, window.Caption(), ""};
    viewObject* view = window.Pane() ? window.Pane()->View() : nullptr;
    auto* graph = viewStream_ ? dynamic_cast<Graph*>(view) : nullptr;
    if (graph) {
        // A batch run pictures a graph view as the terminal does: its
        // stream gets the picture's path (once for a window showing again
        // the graph it was pictured with).
        viewObject*& pictured = picturedGraphs_[&window];
        if (!ErrorPending() && pictured != view) {
            std::string path;
            if (WriteGraphPictureTo(viewStream_, window.GetObject(), *graph, GraphViewWord(window.GetObject(), graph),
                                    &path)) {
                pictured = view;
                shown.text = path + "\n";
            }
        }
        windows_.push_back(shown);
        return;
    }
    picturedGraphs_.erase(&window);
    // Without a view stream nobody reads the view: one with no text yet is
    // recorded empty, not refused.
    const bool hadError = ErrorPending();
    const bool hasText = WindowViewText(window, &shown.text, viewStream_ != nullptr);
    if (!hasText && !hadError && !viewStream_) ClearError();
    windows_.push_back(shown);
    if (hasText && viewStream_) {
        WriteAsUtf8(viewStream_, shown.text.data(), shown.text.size());
        std::fflush(viewStream_);
    }
}

bool ScriptedFrontend::ShowCommandOutput(nobject& object, viewObject* view) {
    std::string text;
    if (!viewStream_) {
        if (static_cast<nobject*>(view) != &object) delete view;
        return false;
    }
    if (auto* graph = dynamic_cast<Graph*>(view)) {
        std::unique_ptr<viewObject> taken(static_cast<nobject*>(view) == &object ? nullptr : view);
        if (!ErrorPending()) WriteGraphPictureTo(viewStream_, &object, *graph, "graph");
        return false;
    }
    if (!CommandOutputText(object, view, &text)) return false;
    WriteAsUtf8(viewStream_, text.data(), text.size());
    std::fflush(viewStream_);
    return false;
}

bool ScriptedFrontend::ShowProcedureView(nobject& object, viewObject* view) {
    // An estimation shows its output alike, whichever object estimates.
    const int type = object.GetTypeCode();
    if (type == kTypeEquation || type == kTypeSspace || type == kTypeLogl) return ShowCommandOutput(object, view);
    return Frontend::ShowProcedureView(object, view);
}

void ScriptedFrontend::RefreshWindow(TBaseWindow& window) {
    windows_.push_back(ShownWindow{ShownWindow::kRefreshed, window.Caption(), ""});
}

void ScriptedFrontend::CloseWindow(TBaseWindow& window) {
    picturedGraphs_.erase(&window);
    windows_.push_back(ShownWindow{ShownWindow::kClosed, window.Caption(), ""});
}

void ScriptedFrontend::ShowErrorLogLine(const std::string& text) {
    if (!errorLogStream_) return;
    std::string shown = platform::Windows1252ToUtf8(text);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
    // The place is the file system's own bytes, added after the conversion.
    shown = WithProgramPlace(shown);
    std::fprintf(errorLogStream_, "%s\n", shown.c_str());
    std::fflush(errorLogStream_);
}

// --- terminal ----------------------------------------------------------------------------

namespace {

// Whether Ctrl-C was pressed while the view was being made by work that
// does not look for it (a graph's drawing, a loop without a break test):
// the break is raised now, and the view is not printed.
bool BrokenOff() { return PumpMessages() == kErrorUserBreak; }

}  // namespace

void TerminalFrontend::OpenWindow(TBaseWindow& window) {
    if (BrokenOff()) return;
    viewObject* view = window.Pane() ? window.Pane()->View() : nullptr;
    if (auto* graph = dynamic_cast<Graph*>(view)) {
        // A window that shows again the graph it showed (a procedure of the
        // graph ran: SAVE writes its own file) takes no new picture.
        viewObject*& pictured = picturedGraphs_[&window];
        if (ErrorPending() || pictured == view) return;
        if (WriteGraphPicture(window.GetObject(), *graph, GraphViewWord(window.GetObject(), graph))) pictured = view;
        return;
    }
    picturedGraphs_.erase(&window);
    if (auto* sheet = dynamic_cast<SpreadSheet*>(view)) {
        if (!ErrorPending()) WriteSheet(*sheet);
        return;
    }
    std::string text;
    if (WindowViewText(window, &text, true)) WritePaged(text);
}

int TerminalFrontend::LineWidth() {
    if (screenColumns_ > 0) return screenColumns_;
    if (!isatty(fileno(output_))) return 0;
    struct winsize size {};
    if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    const int fromEnvironment = columns ? std::atoi(columns) : 0;
    return fromEnvironment > 1 ? fromEnvironment : 80;
}

namespace {

// The text of the sheet's columns first..last (with the row labels) over
// its visible rows from..to, headed as the sheet is, or not at all when
// the heading row is empty over them (a series' own column); "" when it
// gives none.
std::string SheetText(Table& sheet, int first, int last, int from, int to) {
    bool headed = first > 1;
    for (int column = first; column <= last && !headed; ++column)
        headed = sheet.GetHeaderRow() >= 0 && sheet.GetCellText(column, sheet.GetHeaderRow(), 0);
    std::unique_ptr<TextObject> rendered(headed ? sheet.ToText(first, last, from, to, 1)
                                                : sheet.ToText(0, last, from, to, 0));
    return rendered ? WithNewlines(rendered->Text()) : std::string();
}

size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The widest line of the text, in characters as the terminal shows them.
size_t WidestLine(const std::string& text) {
    size_t widest = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, end - at);
        at = end + 1;
    }
    return widest;
}

}  // namespace

void TerminalFrontend::WriteSheet(SpreadSheet& sheet) {
    sheet.KeepToSample();
    if (ErrorPending()) return;
    const int width = LineWidth();
    const int screen = PagingLines();
    // The rows below the heading row, as visible indices; a sheet with
    // none (an empty sample) shows its heading alone.
    const int header = sheet.GetHeaderRow();
    const bool headed = header >= 0 && !Table::IsRowStyleHidden(sheet.GetRowStyle(header), kVisibleInText);
    const int firstRow = headed ? 1 : 0;
    const int lastRow = sheet.CountVisibleRows(kVisibleInText) - 1;
    // The data columns, without trailing ones that are unnamed (a group's
    // spare column for a new member).
    int lastColumn = sheet.GetColumnCount() - 1;
    while (lastColumn > 1 && header >= 0 && !sheet.GetCellText(lastColumn, header, 0)) --lastColumn;
    if (lastColumn < 1 || lastRow < firstRow) {
        std::string text = SheetText(sheet, 1, std::max(lastColumn, 1), firstRow, firstRow);
        if (!ErrorPending()) WritePaged(text);
        return;
    }

    // Blocks of whole columns that fit a line, measured over the first
    // rows; a column wider than the line is a block of its own.
    std::vector<std::pair<int, int>> blocks;
    const int measuredTo = std::min(lastRow, firstRow + 200);
    for (int start = 1; start <= lastColumn;) {
        int end = start;
        while (width > 0 && end < lastColumn &&
               WidestLine(SheetText(sheet, start, end + 1, firstRow, measuredTo)) <= static_cast<size_t>(width))
            ++end;
        if (width <= 0) end = lastColumn;
        blocks.emplace_back(start, end);
        start = end + 1;
    }
    if (ErrorPending()) return;

    // Each block a screen at a time, headed on every screen; without paging
    // a block is one piece.
    size_t block = 0;
    int row = firstRow;
    WritePagedFrom([&](std::string* piece) {
        if (block >= blocks.size() || ErrorPending()) return false;
        const auto [first, last] = blocks[block];
        int rows = lastRow - row + 1;
        if (screen > 1) {
            // The heading's lines: those of a one-row text less its row.
            const size_t heading = LineCount(SheetText(sheet, first, last, row, row)) - 1;
            const int room = static_cast<int>(static_cast<size_t>(screen - 1) > heading ? screen - 1 - heading : 1);
            rows = std::min(rows, room);
        }
        *piece = SheetText(sheet, first, last, row, row + rows - 1);
        // Without screens, blocks after the first begin after a blank line.
        if (screen <= 1 && block > 0) piece->insert(0, "\n");
        row += rows;
        if (row > lastRow) {
            ++block;
            row = firstRow;
        }
        return !ErrorPending();
    }, screen > 1);
}

bool TerminalFrontend::WriteGraphPicture(nobject* object, Graph& graph, const std::string& viewWord) {
    return WriteGraphPictureTo(output_, object, graph, viewWord);
}

bool TerminalFrontend::ShowCommandOutput(nobject& object, viewObject* view) {
    if (BrokenOff()) {
        if (static_cast<nobject*>(view) != &object) delete view;
        return false;
    }
    if (auto* graph = dynamic_cast<Graph*>(view)) {
        std::unique_ptr<viewObject> taken(static_cast<nobject*>(view) == &object ? nullptr : view);
        // A command's output is no view of the object's table: its graph
        // is named as a graph.
        if (!ErrorPending()) WriteGraphPicture(&object, *graph, "graph");
        return false;
    }
    std::string text;
    if (!CommandOutputText(object, view, &text)) return false;
    WriteAsUtf8(output_, text.data(), text.size());
    std::fflush(output_);
    return false;
}

bool TerminalFrontend::CanAsk() { return !IsProgramRunning(); }

namespace {

// The stream whose last line is passing news, not yet wiped.
FILE* passingStream = nullptr;

}  // namespace

void EraseTerminalStatus() {
    if (!passingStream) return;
    FILE* stream = passingStream;
    passingStream = nullptr;
    std::fputs("\r\x1b[K", stream);
    std::fflush(stream);
}

void TerminalFrontend::ShowPassingStatus(const std::string& text) {
    if (!status_ || text.empty() || !isatty(fileno(status_))) return;
    // Kept inside one screen line, so that the next one overwrites it.
    winsize size{};
    const int columns = ioctl(fileno(status_), TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col : 80;
    const std::string shown =
        "\r" + platform::Windows1252ToUtf8(text.substr(0, static_cast<size_t>(columns - 1))) + "\x1b[K";
    std::fwrite(shown.data(), 1, shown.size(), status_);
    std::fflush(status_);
    passingStream = status_;
    lastStatus_.clear();
}

void TerminalFrontend::ShowStatus(const std::string& text) {
    // The same message again (a layout of the bar) is not news.
    if (!status_ || text.empty() || text == lastStatus_) return;
    EraseTerminalStatus();
    lastStatus_ = text;
    const std::string shown = platform::Windows1252ToUtf8(text) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), status_);
    std::fflush(status_);
}

std::string& TerminalTypeAhead() {
    static std::string kept;
    return kept;
}

bool TakeTypedAheadLine(std::string* line) {
    std::string& kept = TerminalTypeAhead();
    const size_t newline = kept.find('\n');
    if (newline == std::string::npos) return false;
    *line = kept.substr(0, newline);
    kept.erase(0, newline + 1);
    return true;
}

int TerminalFrontend::PagingLines() {
    if (IsProgramRunning()) return 0;
    if (!isatty(fileno(input_))) return 0;
    if (screenLines_ > 0) return screenLines_;
    if (!isatty(fileno(output_))) return 0;
    struct winsize size {};
    if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 1) return size.ws_row;
    const char* lines = std::getenv("LINES");
    const int fromEnvironment = lines ? std::atoi(lines) : 0;
    return fromEnvironment > 1 ? fromEnvironment : 24;
}

namespace {

// What the pager asks, naming its keys.
constexpr const char* kPagerPrompt = "-- more -- (Enter or space: next screen, q: stop) ";

// The terminal without line editing and echo for a scope: each byte is
// read as it comes, a read waiting for at least `minimum` bytes (0: none).
class RawTerminal {
public:
    RawTerminal(int fd, int minimum) : fd_(fd) {
        if (tcgetattr(fd, &saved_) != 0) return;
        struct termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = static_cast<cc_t>(minimum);
        raw.c_cc[VTIME] = 0;
        active_ = tcsetattr(fd, TCSANOW, &raw) == 0;
    }
    ~RawTerminal() {
        if (active_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    bool Active() const { return active_; }

private:
    int fd_;
    struct termios saved_ {};
    bool active_ = false;
};

// Moves whatever the terminal holds now, a line not yet ended included,
// into the typed-ahead text; waits for nothing.
void KeepPendingInput(int fd) {
    RawTerminal raw(fd, 0);
    if (!raw.Active()) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            TerminalTypeAhead().append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

}  // namespace

int TerminalFrontend::ReadPagerKey() {
    // One key answers, unechoed, so that nothing typed at the prompt
    // reaches the command line as a half-typed line.
    const int fd = fileno(input_);
    for (;;) {
        unsigned char keys[256];
        ssize_t n;
        {
            RawTerminal raw(fd, 1);
            if (!raw.Active()) return EOF;
            do {
                n = ::read(fd, keys, sizeof keys);
            } while (n < 0 && errno == EINTR);
        }
        if (n <= 0) return EOF;
        // A key sends one byte, or a sequence that begins with Esc (an
        // arrow, a function key), which the pager does not use. More is a
        // paste: it is the command line's, with the rest of it.
        if (n == 1) return keys[0];
        if (keys[0] == 0x1b) continue;
        TerminalTypeAhead().append(reinterpret_cast<const char*>(keys), static_cast<size_t>(n));
        KeepPendingInput(fd);
        return kPastedText;
    }
}

void TerminalFrontend::WritePaged(const std::string& text) {
    bool given = false;
    WritePagedFrom([&](std::string* piece) {
        if (given) return false;
        given = true;
        *piece = text;
        return true;
    });
}

void TerminalFrontend::WritePagedFrom(const std::function<bool(std::string*)>& next, bool screenPieces) {
    const int screen = PagingLines();
    std::string piece;
    if (screen <= 1) {
        while (next(&piece)) WriteAsUtf8(output_, piece.data(), piece.size());
        std::fflush(output_);
        return;
    }
    // A screen holds its lines less the one of the prompt.
    const size_t perScreen = static_cast<size_t>(screen - 1);
    std::string pending;
    bool more = true;
    for (;;) {
        // The lines of the screen: at most perScreen whole ones, asking for
        // more text only while they are short.
        size_t end = 0, lines = 0;
        for (;;) {
            while (lines < perScreen) {
                const size_t newline = pending.find('\n', end);
                if (newline == std::string::npos) break;
                end = newline + 1;
                ++lines;
            }
            if (lines == perScreen || !more) break;
            // A piece made to be a screen is not topped up with the next.
            if (screenPieces && lines > 0) break;
            more = next(&piece);
            if (more) pending += piece;
        }
        // Text after the last line end ends the last screen.
        if (!more && lines < perScreen) end = pending.size();
        WriteAsUtf8(output_, pending.data(), end);
        pending.erase(0, end);
        if (pending.empty() && more) {
            more = next(&piece);
            if (more) pending = piece;
        }
        if (pending.empty() && !more) break;
        // What was typed before the prompt showed is no answer to it.
        KeepPendingInput(fileno(input_));
        std::fputs(kPagerPrompt, output_);
        std::fflush(output_);
        const int key = ReadPagerKey();
        // The prompt gives way to what follows it.
        std::fputs(("\r" + std::string(std::strlen(kPagerPrompt), ' ') + "\r").c_str(), output_);
        if (key == 'q' || key == 'Q' || key == EOF || key == kPastedText) break;
    }
    std::fflush(output_);
}
