// The shared open and save file dialog and the workfile type lists (the
// dialog's template is templates/file_dialog.dlg).
#include "ui/kit/file_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/name_patterns.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "database/oxdb/oxdb.h"
#include "import/dset/dset.h"
#include "ui/kit/app_resources.h"
#include "ui/kit/base_window.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_strings.h"

namespace {

// Runs the modal file dialog and translates between rows of its type list and file type numbers.
// PromptForFileName splits a filter text into rows, lets TFileDialog fill a FileDialogResult, then
// turns that into a path or a list of quoted paths, which it returns and also stores in the shared
// edit buffer. BuildWorkfileTypeFilter makes the workfile filter and a list of codes in the same
// order. That shared order lets FileTypeFromFilterIndex and FilterIndexFromFileType convert a row
// number, counted from one, to a type and back.
constexpr const char* kTemplateName = "FOpen95";
// The longest file name the dialog hands back.
constexpr size_t kFileNameLimit = 2400;
constexpr size_t kFilterLimit = 1024;

// Lives as long as the program: a dialog shows it on opening and writes it back when destroyed.
bool updateDirectoryTicked = false;

// The length test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && UpperAscii(text.substr(text.size() - tail.size())) == UpperAscii(tail);
}

// The extension a pattern names, after its leading "*" and ".".
std::string PatternExtension(const std::string& pattern) {
    // "*.wf1" gives "wf1" and "*.*" gives "*", which callers take to mean any extension.
    size_t at = 0;
    if (at < pattern.size() && pattern[at] == '*') ++at;
    if (at < pattern.size() && pattern[at] == '.') ++at;
    return pattern.substr(at);
}

// The extension of a file name (without the dot), "" without one.
std::string NameExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "/a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return name.substr(dot + 1);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    // The root keeps its slash: "/x" gives "/", while "/a/x" gives "/a". A bare name gives "".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Uses stat, so a link to a folder counts as a folder; an empty or unreachable path does not.
bool IsFolder(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An absolute name wins over the folder, which lets the user type a full path into the name
    // box.
    if (name.empty() || name[0] == '/' || folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string QuoteWhenBlank(const std::string& text) {
    return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

// The names typed into the file-name box: quoted names each, or the whole
// text as one name.
std::vector<std::string> TypedNames(const std::string& text) {
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos) {
        if (!text.empty()) names.push_back(text);
        return names;
    }
    size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) {
            // A quote that is never closed stays in the name. PromptForFileName finds it there and
            // reports the error.
            names.push_back(text.substr(at));
            break;
        }
        names.push_back(text.substr(at + 1, end - at - 1));
        // Continues after the closing quote, so the blanks between quoted names are dropped.
        at = end + 1;
    }
    return names;
}

// The entries of the file list: the parent and the sub-folders first
// (their names ending in "/"), then the files that match one of the
// pattern's patterns ("*.a;*.b"), each group in order without regard to
// case; hidden names are left out.
std::vector<std::string> FolderEntries(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> folders, files, patterns;
    for (size_t start = 0; start <= pattern.size();) {
        // For "*.a;*.b" the first piece ends at 3 and the next starts at 4; that one ends at 7,
        // the text's length, and start becomes 8, which ends the loop. Blanks in front of a piece
        // are stripped because the database patterns are joined with "; ".
        const size_t end = std::min(pattern.find(';', start), pattern.size());
        std::string one = pattern.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.erase(0, 1);
        if (!one.empty()) patterns.push_back(one);
        start = end + 1;
    }
    std::error_code failed;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the list then holds just the parent entry.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind;
        if (entry.is_directory(kind)) {
            // The trailing slash is the mark by which EnterEntry tells a folder from a file.
            // Folders are listed whatever the pattern says.
            folders.push_back(name + "/");
            continue;
        }
        for (const std::string& one : patterns)
            if (one == "*.*" || WildcardMatchNoCase(name.c_str(), one.c_str())) {
                files.push_back(name);
                // Stops at the first match so that a file fitting two patterns is listed once.
                break;
            }
    }
    auto byName = [](const std::string& a, const std::string& b) { return Upper1252(a) < Upper1252(b); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<std::string> entries;
    // The root has no parent to go to.
    if (folder != "/") entries.push_back("../");
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

// The folder an entry of the list leads to from folder.
std::string EnteredFolder(const std::string& folder, const std::string& entry) {
    std::string base = folder.empty() ? "." : folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // Drops the slash that marks the entry as a folder: from "/data", "run/" leads to "/data/run".
    if (entry != "../") return JoinPath(base, entry.substr(0, entry.size() - 1));
    const size_t slash = base.find_last_of('/');
    if (slash == std::string::npos) return "..";
    return slash == 0 ? "/" : base.substr(0, slash);
}

// Filled in by the dialog and read by PromptForFileName after the dialog has closed. typeIndex
// counts from one and stays 0 when the dialog is cancelled without an action being chosen.
struct FileDialogResult {
    bool ok = false;
    std::string name;
    std::string folder;
    int typeIndex = 0;
    bool actionChosen = false;
    bool updateDirectory = false;
};

// The dialog keeps its state in the controls and in lastIndex_, the row of the current type
// counted from zero. Every change of folder or type ends in ShowFolder, which rebuilds the list.
// Nothing is returned directly: answers go through result_, which belongs to the caller.
class TFileDialog : public TDialog {
public:
    TFileDialog(TBaseWindow* owner, std::vector<FileTypeEntry> entries, int actionEntries, int filterIndex,
                std::string folder, std::string name, FileDialogResult* result)
        : TDialog(owner, kTemplateName), entries_(std::move(entries)), actionEntries_(actionEntries),
          lastIndex_(filterIndex - 1), folder_(std::move(folder)), name_(std::move(name)), result_(result) {}

    int OnInitDialog() override {
        TDialog::OnInitDialog();
        SetCaption(title_);
        // One template serves both: its button says what a click does.
        if (title_ != "Open") SetControlText(kIdOk, "&Save");
        // The folder box must be filled before ShowFolder runs, since that reads the folder from
        // the control and not from folder_.
        SetControlText(kFileFolderEdit, folder_);
        SetControlText(kFileNameEdit, name_);
        std::vector<std::string> texts;
        for (const FileTypeEntry& entry : entries_) texts.push_back(entry.text);
        SetControlItems(kFileTypeCombo, texts);
        SetControlValue(kFileTypeCombo, lastIndex_);
        SetControlValue(kUpdateDirectoryCheck, updateDirectoryTicked ? 1 : 0);
        ShowFolder();
        // A long type list takes the width of the file-name box.
        if (entries_.size() > 9) {
            const UiRect nameBox = Control(kFileNameEdit).rect;
            UiRect list = Control(kFileTypeCombo).rect;
            // One more than the present height, but at least 220, so the longer list has room to
            // drop down.
            const int depth = std::max(220, list.Height() + 1);
            SetControlRect(kFileTypeCombo, UiRect{nameBox.left, list.top, nameBox.right, list.top + depth});
        }
        return 1;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kFileFolderEdit) return ShowFolder();
        if (control.id == kFileList) return EnterEntry(control.value);
        if (control.id != kFileTypeCombo) return;
        const int index = control.value;
        // An index outside the rows, such as -1 for no selection, changes nothing.
        if (index < 0 || index >= static_cast<int>(entries_.size())) return;
        // Action rows stand at the end of the list. With 12 rows and one action, index 11 closes
        // the dialog with typeIndex 12, which PromptForFileName reports as -12.
        if (actionEntries_ > 0 && index == static_cast<int>(entries_.size()) - actionEntries_) {
            // An action, not a type: the dialog closes at once.
            result_->actionChosen = true;
            result_->typeIndex = index + 1;
            EndDialog(kIdCancel);
            return;
        }
        const std::string name = ControlText(kFileNameEdit);
        if (lastIndex_ >= 0 && lastIndex_ < static_cast<int>(entries_.size()))
            SetControlText(kFileNameEdit, RewriteNameForType(name, entries_[lastIndex_].pattern, entries_[index].pattern));
        // Moves on only after the name was rewritten, because the rewrite needs the old row's
        // pattern, and before ShowFolder, which filters by the new one.
        lastIndex_ = index;
        ShowFolder();
    }

    // The list shows the folder's sub-folders and the files of the chosen
    // type.
    void ShowFolder() {
        if (!HasControl(kFileList)) return;
        // With no valid row chosen, all files are shown.
        const std::string pattern = lastIndex_ >= 0 && lastIndex_ < static_cast<int>(entries_.size())
                                        ? entries_[lastIndex_].pattern
                                        : std::string("*.*");
        // Kept in the same order as the control's items, so that EnterEntry can look up a selected
        // index here.
        listed_ = FolderEntries(ControlText(kFileFolderEdit), pattern);
        SetControlItems(kFileList, listed_);
        // Clears the selection, which would otherwise point at an unrelated entry of the new list.
        SetControlValue(kFileList, -1);
    }

    // A file chosen in the list becomes the name; a folder is entered.
    void EnterEntry(int index) {
        if (index < 0 || index >= static_cast<int>(listed_.size())) return;
        const std::string entry = listed_[static_cast<size_t>(index)];
        if (entry.empty() || entry.back() != '/') {
            SetControlText(kFileNameEdit, entry);
            return;
        }
        // The new folder goes through the folder box, which both ShowFolder and OnOK read.
        SetControlText(kFileFolderEdit, EnteredFolder(ControlText(kFileFolderEdit), entry));
        ShowFolder();
    }

    // The one place that sets ok. The controls are copied to the result before the base class
    // handles the button.
    void OnOK() override {
        result_->ok = true;
        result_->name = ControlText(kFileNameEdit);
        result_->folder = ControlText(kFileFolderEdit);
        result_->typeIndex = lastIndex_ + 1;
        TDialog::OnOK();
    }

    // Runs after a cancel as well, so the tick is remembered either way. It writes through
    // result_, so the result must outlive the dialog.
    ~TFileDialog() override {
        // The box's state carries over to the next dialog.
        updateDirectoryTicked = HasControl(kUpdateDirectoryCheck) && Control(kUpdateDirectoryCheck).value != 0;
        result_->updateDirectory = updateDirectoryTicked;
    }

private:
    std::vector<FileTypeEntry> entries_;
    int actionEntries_;
    int lastIndex_;
    std::string folder_;
    std::string name_;
    FileDialogResult* result_;
    // The entries the list shows.
    std::vector<std::string> listed_;

public:
    // Set by the caller between construction and running the dialog. Any value but "Open" also
    // changes the button to "&Save".
    std::string title_ = "Open";
};

// Prefers the codes prepared in the resources and builds the list afresh when there are none. The
// open and save lists differ in their rows, so the flag must match the list the index came from.
std::vector<int> CodesOf(bool open) {
    const AppResources& resources = TheAppResources();
    const std::vector<int>& made = open ? resources.openTypeCodes : resources.saveTypeCodes;
    if (!made.empty()) return made;
    std::vector<int> codes;
    BuildWorkfileTypeFilter(open, &codes);
    return codes;
}

// A format waiting to be merged into the type list. Its code is 1000 plus the number for a
// database format; dataset formats hold the library's own code, and 2000 is added when the row is
// made.
struct ListedFormat {
    std::string name;
    std::string pattern;
    int code;
};

}  // namespace

std::vector<FileTypeEntry> SplitFilterText(const std::string& filter) {
    std::vector<FileTypeEntry> entries;
    if (filter.empty()) return entries;
    // The text names its own separator by its last character. "A|*.a|B||" splits into A, *.a, B
    // and an empty piece, making two rows, the second with an empty pattern.
    const char separator = filter.back();
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < filter.size()) {
        size_t end = filter.find(separator, at);
        if (end == std::string::npos) end = filter.size();
        pieces.push_back(filter.substr(at, end - at));
        at = end + 1;
    }
    for (size_t index = 0; index + 1 < pieces.size() + 1 && index < pieces.size(); index += 2)
        entries.push_back(FileTypeEntry{pieces[index], index + 1 < pieces.size() ? pieces[index + 1] : ""});
    return entries;
}

std::string RewriteNameForType(const std::string& name, const std::string& oldPattern,
                               const std::string& newPattern) {
    const std::string newExtension = PatternExtension(newPattern);
    // A type that accepts any extension leaves the name alone.
    if (newExtension == "*" || name.empty()) return name;
    std::string oldExtension = PatternExtension(oldPattern);
    if (oldExtension == "*") {
        const size_t dot = name.find_last_of('.');
        // Coming from an any-file type, the name's own ending is taken as its extension if it has
        // at most three characters. Going to "*.wf1", "report.csv" becomes "report.wf1", but
        // "report.backup" becomes "report.backup.wf1".
        if (dot != std::string::npos && dot > 0 && name.size() - dot - 1 <= 3) oldExtension = name.substr(dot + 1);
    }
    // Replaces the extension only if the name really ends in the old type's, in any case;
    // otherwise the new one is appended. From "*.wf1" to "*.wf", "DATA.WF1" becomes "DATA.wf" and
    // "data.csv" becomes "data.csv.wf".
    if (EndsWithNoCase(name, "." + oldExtension))
        return name.substr(0, name.size() - oldExtension.size()) + newExtension;
    return name + "." + newExtension;
}

std::string FixExtensionForPattern(const std::string& name, const std::string& pattern) {
    // With several patterns there is no single extension to add.
    if (pattern.find(';') != std::string::npos || name.empty()) return name;
    const std::string extension = PatternExtension(pattern);
    // This pattern stands for a family of extensions, so a name with one of the three is kept and
    // any other gets .WK1: "sales" becomes "sales.WK1".
    if (UpperAscii(extension) == "WK?") {
        if (EndsWithNoCase(name, ".WK3") || EndsWithNoCase(name, ".WKS") || EndsWithNoCase(name, ".WK1")) return name;
        return name + ".WK1";
    }
    // An extension ending in a wildcard cannot be written into a name.
    if (extension.empty() || extension.back() == '*' || extension.back() == '?') return name;
    return NameExtension(name).empty() ? name + "." + extension : name;
}

bool UpdateDefaultDirectoryTicked() { return updateDirectoryTicked; }

// Returns the chosen path, or "" after a cancel, an action or an error. chosenIndex receives the
// row counted from one, 0 after a cancel, or the negated row for an action. With multiSelect
// several names come back quoted and separated by blanks.
std::string PromptForFileName(int filterId, bool open, const vstring* initialPath, TBaseWindow* owner,
                              bool multiSelect, int filterIndex, int actionEntries, int* chosenIndex) {
    ClearSharedEditBuffer();
    // No dialog is shown for such an index; it is handed straight back, and the shared buffer
    // stays cleared.
    if (filterIndex <= 0) {
        if (chosenIndex) *chosenIndex = filterIndex;
        return std::string();
    }
    std::string filter;
    if (filterId == kWorkfileOpenList || filterId == kWorkfileSaveList)
        filter = BuildWorkfileTypeFilter(filterId == kWorkfileOpenList, nullptr);
    else filter = ShellStringEntry(filterId).substr(0, kFilterLimit);
    std::vector<FileTypeEntry> entries = SplitFilterText(filter);
    // Too high an index falls back to the last row: 20 with 15 rows becomes 15.
    if (filterIndex > static_cast<int>(entries.size())) filterIndex = entries.empty() ? 1 : static_cast<int>(entries.size());

    std::string folder = GetProgramSettings().WorkingDirectory().c_str();
    std::string name;
    if (initialPath) {
        const std::string path = initialPath->c_str();
        const std::string directory = DirectoryOf(path);
        // A path in an existing folder is split between the two boxes. Otherwise the whole path
        // goes into the name box and the working directory stays as the folder.
        if (!directory.empty() && IsFolder(directory)) {
            folder = directory;
            name = path.substr(path.find_last_of('/') + 1);
        } else {
            name = path;
        }
    }

    FileDialogResult result;
    TFileDialog* dialog = new TFileDialog(owner, entries, actionEntries, filterIndex, folder, name, &result);
    dialog->title_ = open ? "Open" : "SaveAs";

    // Held until the answer is worked out and the working directory is set. A return added before
    // the matching decrement would leave the count raised.
    ++WorkfileSwitchLock();
    RunModalDialog(dialog, 0);
    TheFrame().RepaintMainFrame();
    // Puts the cursor back to what the busy count calls for once the dialog is gone.
    if (TheBusyCursor().Count() > 0) TheBusyCursor().SetBusy();
    else TheBusyCursor().SetIdle();

    std::string answer;
    const int chosen = result.typeIndex;
    if (chosenIndex) *chosenIndex = chosen;
    const int count = static_cast<int>(entries.size());
    // Also covers a dialog confirmed with OK while an action row is current.
    if (result.actionChosen || (actionEntries > 0 && chosen > count - actionEntries)) {
        if (chosenIndex) *chosenIndex = -chosen;
    } else if (result.ok) {
        // An emptied folder box falls back to the folder the dialog started with.
        const std::string chosenFolder = result.folder.empty() ? folder : result.folder;
        std::vector<std::string> names = TypedNames(result.name);
        for (const std::string& each : names)
            if (each.find('"') != std::string::npos || chosenFolder.find('"') != std::string::npos) {
                SetErrorWithChars(kErrorPathHoldsQuote, each.c_str(), "");
                // Clearing leaves the answer empty. It also invalidates the loop's iterators and
                // the name just reported, so the error is set before it and the loop must be left
                // right after.
                names.clear();
                break;
            }
        std::string resultFolder = chosenFolder;
        if (names.size() > 1 && multiSelect) {
            for (const std::string& each : names) {
                if (!answer.empty()) answer += ' ';
                // Every path is quoted here, blank or not: a and b in /d give "/d/a" "/d/b".
                answer += "\"" + JoinPath(chosenFolder, each) + "\"";
            }
        } else if (!names.empty()) {
            const std::string path = JoinPath(chosenFolder, names.front());
            // Taken from the joined path, since a name typed as "/tmp/x.wf1" overrides the folder
            // box and makes /tmp the folder to remember.
            resultFolder = DirectoryOf(path);
            // A single name is quoted only if it holds a blank, and only for callers that asked
            // for several. Without multiSelect further names are ignored.
            answer = multiSelect ? QuoteWhenBlank(path) : path;
            // The range test guards the lookup of the row; a multi-select answer keeps its
            // extension as typed.
            if (!multiSelect && chosen >= 1 && chosen <= count)
                answer = FixExtensionForPattern(answer, entries[chosen - 1].pattern);
        }
        if (!answer.empty() && result.updateDirectory)
            GetProgramSettings().SetWorkingDirectory(vstring(resultFolder.c_str()), true);
    }
    --WorkfileSwitchLock();
    if (answer.size() > kFileNameLimit) answer.resize(kFileNameLimit);
    // Stored after the cut, and also when the answer is empty, so the buffer never keeps an
    // earlier file name.
    StoreInSharedEditBuffer(0, kSharedEditBufferSize, answer.c_str());
    return answer;
}

std::string PromptForFilesToOpen(int filterId) {
    // Starts on the first type with no action rows, so the answer may be several quoted paths.
    return PromptForFileName(filterId, true, nullptr, nullptr, true, 1, 0, nullptr);
}

// --- the workfile type lists ------------------------------------------------------------

std::string BuildWorkfileTypeFilter(bool open, std::vector<int>* codes) {
    std::vector<std::pair<std::string, int>> entries;
    if (open) entries.emplace_back("All files (*.*)|*.*|", kTypeCodeAllFiles);
    entries.emplace_back("Ostrel Workfile (*.wf1)|*.wf1|", kTypeCodeNative);

    std::vector<ListedFormat> datasetFormats;
    std::vector<unsigned> datasetFlags;
    for (int index = 0; index < DsGetFormatCount(); ++index) {
        DsFormatTableEntry entry{};
        if (DsGetFormatTableEntry(index, &entry) != kDsOk) continue;
        const DsFormatAttr* attributes = DsGetFormatAttr(entry.code);
        if (!attributes) continue;
        std::string pattern;
        std::string extensions = attributes->extensions ? attributes->extensions : "";
        size_t at = 0;
        // "csv;txt" becomes "*.csv;*.txt". The test for an empty text matters: without it the loop
        // would run once and produce "*.", and the "*.*" below would never apply.
        while (at <= extensions.size() && !extensions.empty()) {
            size_t end = extensions.find(';', at);
            if (end == std::string::npos) end = extensions.size();
            if (!pattern.empty()) pattern += ';';
            pattern += "*." + extensions.substr(at, end - at);
            at = end + 1;
        }
        if (pattern.empty()) pattern = "*.*";
        datasetFormats.push_back(ListedFormat{attributes->description ? attributes->description : "", pattern, entry.code});
        // Matched to datasetFormats by position, which is why the sort below rearranges a list of
        // indices and leaves both vectors as they are.
        datasetFlags.push_back(attributes->flags);
    }
    std::vector<size_t> order(datasetFormats.size());
    for (size_t index = 0; index < order.size(); ++index) order[index] = index;
    // Formats whose names differ only in case keep the library's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return UpperAscii(datasetFormats[a].name) < UpperAscii(datasetFormats[b].name);
    });

    std::vector<ListedFormat> databaseFormats;
    // This order decides which goes first when several of them are due before the same dataset
    // format.
    for (int number : {4, 7, 5, 6, 8}) {
        const oxdb_format_attributes* attributes = get_format_attributes(number);
        if (!attributes || !attributes->displayName) continue;
        std::string list = attributes->extension ? attributes->extension : "";
        std::string pattern = "*.";
        // The extensions are separated by commas here: "abc,de" becomes "*.abc; *.de".
        for (char c : list) pattern += c == ',' ? std::string("; *.") : std::string(1, c);
        databaseFormats.push_back(ListedFormat{attributes->displayName, pattern, 1000 + number});
    }
    std::vector<bool> inserted(databaseFormats.size(), false);
    bool brenholtListed = false;
    auto insertDatabase = [&](size_t index, const char* suffix, bool mayAddBrenholt) {
        const ListedFormat& format = databaseFormats[index];
        // The two Brenholt rows go in once, just ahead of the first database format whose name
        // sorts after theirs.
        if (mayAddBrenholt && !brenholtListed && UpperAscii(format.name) > "BRENHOLT") {
            entries.emplace_back("Brenholt Workfile (*.wf)|*.wf|", kTypeCodeBrenholt);
            entries.emplace_back(open ? "Brenholt Mac Workfile (*.*?)|*.*?|" : "Brenholt Mac Workfile (*.mac)|*.mac|",
                                 kTypeCodeBrenholtMac);
            brenholtListed = true;
        }
        // The suffix tells the open list's reader how the file will be taken; the save list goes
        // without it.
        entries.emplace_back(format.name + (open ? suffix : "") + " (" + format.pattern + ")|" + format.pattern + "|",
                             format.code);
        inserted[index] = true;
    };
    // Before each dataset format come the database formats not yet listed whose names sort at or
    // before it, so "Delta" lands ahead of "Gamma".
    for (size_t position : order) {
        const ListedFormat& dataset = datasetFormats[position];
        for (size_t index = 0; index < databaseFormats.size(); ++index)
            if (!inserted[index] && UpperAscii(databaseFormats[index].name) <= UpperAscii(dataset.name))
                insertDatabase(index, " - as workfile", true);
        // Tested after the merge step, so a dataset format that is left out still brings in the
        // database formats due before it.
        const unsigned flags = datasetFlags[position];
        // The save list offers only the formats the library can write.
        if ((flags & kDsFileOnDisk) && (open || (flags & kDsWritable)))
            entries.emplace_back(dataset.name + " (" + dataset.pattern + ")|" + dataset.pattern + "|", 2000 + dataset.code);
    }
    // Adds the database formats whose names sort after every dataset format.
    for (size_t index = 0; index < databaseFormats.size(); ++index)
        if (!inserted[index]) insertDatabase(index, " - as Workfile", false);

    std::string filter;
    if (codes) codes->clear();
    for (const auto& [text, code] : entries) {
        filter += text;
        if (codes) codes->push_back(code);
    }
    // The doubled separator gives this last row an empty pattern; its code is 0.
    filter += "ODBC Database...||";
    if (codes) codes->push_back(0);
    return filter;
}

// Datasets share one type and are told apart by datasetFormat: code 2005 returns 16 with format 5,
// while the all-files row returns 16 and leaves -1. An unknown list or an index past the end gives
// 0.
int FileTypeFromFilterIndex(int listId, int index, int* datasetFormat) {
    if (datasetFormat) *datasetFormat = -1;
    if (listId != kWorkfileOpenList && listId != kWorkfileSaveList) return 0;
    if (index < 1) return 17;
    const std::vector<int> codes = CodesOf(listId == kWorkfileOpenList);
    if (index > static_cast<int>(codes.size())) return 0;
    const int code = codes[index - 1];
    // Has to come before the range test, which would otherwise claim 1001 and return 14.
    if (code == 1001) return 8;
    if ((code >= 1000 && code <= 1003) || (code >= 1009 && code <= 1999)) return 14;
    switch (code) {
    case 1004: return 11;
    case 1005: return 9;
    case 1006: return 10;
    case 1007: return 13;
    case 1008: return 12;
    case kTypeCodeNative: return 4;
    case kTypeCodeBrenholt: return 3;
    case kTypeCodeBrenholtMac: return 5;
    case kTypeCodeAllFiles: return 16;
    default: break;
    }
    if (code >= 2000 && code < 3000) {
        if (datasetFormat) *datasetFormat = code - 2000;
        return 16;
    }
    return 0;
}

// The reverse lookup: it turns the type into a code and searches the list for that code. Type 9,
// for example, becomes 1005, which FileTypeFromFilterIndex turns back into 9.
int FilterIndexFromFileType(bool open, int fileType, int datasetFormat, bool foreignOption) {
    int code = 0;
    switch (fileType) {
    case 0: return 1;
    case 3: code = kTypeCodeBrenholt; break;
    case 5: code = kTypeCodeBrenholtMac; break;
    case 8: code = 1001; break;
    case 9: code = 1005; break;
    case 10: code = 1006; break;
    case 11: code = 1004; break;
    case 12: code = 1008; break;
    case 13: code = 1007; break;
    case 16:
        // Without a particular dataset format the first row is used.
        if (datasetFormat < 0) return 1;
        code = 2000 + datasetFormat;
        break;
    case 17: return 0;
    // Other types, 4 among them, select the native row, or the all-files row with foreignOption.
    default: code = foreignOption ? kTypeCodeAllFiles : kTypeCodeNative; break;
    }
    const std::vector<int> codes = CodesOf(open);
    for (size_t index = 0; index < codes.size(); ++index)
        if (codes[index] == code) return static_cast<int>(index) + 1;
    // A code the list does not offer, such as a read-only format when saving, falls back to the
    // first row.
    return 1;
}
