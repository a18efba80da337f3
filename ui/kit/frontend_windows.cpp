// The window and status side of the scripted and terminal front ends: the
// text of a window's view and of a command's output, the terminal's pager,
// and the status lines.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cctype>
#include <cstdlib>
#include <memory>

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
#include "output/table/table.h"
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
// spreadsheets, goes out as it is.
void WriteAsUtf8(FILE* stream, const char* data, size_t size) {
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
    // The path is the file system's own bytes, written as they are.
    std::fprintf(stream, "%s\n", path.c_str());
    std::fflush(stream);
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

bool WindowViewText(TBaseWindow& window, std::string* text) {
    text->clear();
    if (ErrorPending()) return false;
    viewObject* view = window.Pane() ? window.Pane()->View() : nullptr;
    if (view && TextOfView(view, text)) return true;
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
    const bool hasText = WindowViewText(window, &shown.text);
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

void TerminalFrontend::OpenWindow(TBaseWindow& window) {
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
    std::string text;
    if (WindowViewText(window, &text)) WritePaged(text);
}

bool TerminalFrontend::WriteGraphPicture(nobject* object, Graph& graph, const std::string& viewWord) {
    return WriteGraphPictureTo(output_, object, graph, viewWord);
}

bool TerminalFrontend::ShowCommandOutput(nobject& object, viewObject* view) {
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

void TerminalFrontend::ShowStatus(const std::string& text) {
    // The same message again (a layout of the bar) is not news.
    if (!status_ || text.empty() || text == lastStatus_) return;
    lastStatus_ = text;
    const std::string shown = platform::Windows1252ToUtf8(text) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), status_);
    std::fflush(status_);
}

int TerminalFrontend::PagingLines() {
    if (IsProgramRunning()) return 0;
    if (screenLines_ > 0) return screenLines_;
    if (!isatty(fileno(input_)) || !isatty(fileno(output_))) return 0;
    struct winsize size {};
    if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 1) return size.ws_row;
    const char* lines = std::getenv("LINES");
    const int fromEnvironment = lines ? std::atoi(lines) : 0;
    return fromEnvironment > 1 ? fromEnvironment : 24;
}

namespace {

// What the pager asks, naming its keys.
constexpr const char* kPagerPrompt = "-- more -- (Enter or space: next screen, q: stop) ";

}  // namespace

int TerminalFrontend::ReadPagerKey() {
    // On a terminal one key answers, unechoed, so that nothing typed at
    // the prompt reaches the command line; elsewhere a line does, its first
    // character the key (Enter alone: a new line).
    const int fd = fileno(input_);
    struct termios saved {};
    if (isatty(fd) && tcgetattr(fd, &saved) == 0) {
        struct termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &raw);
        unsigned char key = 0;
        ssize_t n;
        do {
            n = ::read(fd, &key, 1);
        } while (n < 0 && errno == EINTR);
        tcsetattr(fd, TCSANOW, &saved);
        return n == 1 ? key : EOF;
    }
    std::string answer;
    if (!ReadLine(&answer)) return EOF;
    return answer.empty() ? '\n' : static_cast<unsigned char>(answer[0]);
}

void TerminalFrontend::WritePaged(const std::string& text) {
    const int screen = PagingLines();
    size_t at = 0;
    if (screen > 1) {
        // A screen holds its lines less the one of the prompt.
        const int perScreen = screen - 1;
        while (at < text.size()) {
            size_t end = at;
            int lines = 0;
            while (end < text.size() && lines < perScreen) {
                const size_t newline = text.find('\n', end);
                end = newline == std::string::npos ? text.size() : newline + 1;
                ++lines;
            }
            WriteAsUtf8(output_, text.data() + at, end - at);
            at = end;
            if (at >= text.size()) break;
            std::fputs(kPagerPrompt, output_);
            std::fflush(output_);
            const int key = ReadPagerKey();
            // The prompt gives way to what follows it.
            std::fputs(("\r" + std::string(std::strlen(kPagerPrompt), ' ') + "\r").c_str(), output_);
            if (key == 'q' || key == 'Q' || key == EOF) {
                std::fflush(output_);
                return;
            }
        }
    } else {
        WriteAsUtf8(output_, text.data(), text.size());
    }
    std::fflush(output_);
}
