// Desktop entry, mime package and default applications of the document types.
#include "ui/integration/document_types.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/text/current_error.h"
#include "platform/folders.h"

extern char** environ;

namespace {

constexpr DocumentType kTypes[] = {
    {".wf1", "Ostrel.Workfile", "Ostrel Workfile", 1, true},
    {".prg", "Ostrel.Program", "Ostrel Program", 3, true},
    {".odb", "Ostrel.Database", "Ostrel Database", 2, true},
    {".o0", "Ostrel.IndexFile", "Ostrel Index File", 4, false},
    {".o1a", "Ostrel.IndexFile", "Ostrel Index File", 4, false},
    {".o1b", "Ostrel.IndexFile", "Ostrel Index File", 4, false},
};
constexpr char kEntryName[] = "ostrel.desktop";

std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}

std::string ProgramPath() {
    return ProgramPathOverride().empty() ? platform::GetModuleFileName() : ProgramPathOverride();
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    return data && *data == '/' ? data : Home() + "/.local/share";
}

std::string ConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return config && *config == '/' ? config : Home() + "/.config";
}

std::string ReadWhole(const std::string& path, bool* found = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (found) *found = static_cast<bool>(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written under a temporary name beside the file and renamed, so that a
// reader never sees half a file. False when the folder cannot take it.
bool WriteWhole(const std::string& path, const std::string& text) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !platform::CreateDirectories(path.substr(0, slash))) return false;
    const std::string drawn = path + ".new";
    {
        std::ofstream out(drawn, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) {
            std::remove(drawn.c_str());
            return false;
        }
    }
    if (std::rename(drawn.c_str(), path.c_str()) != 0) {
        std::remove(drawn.c_str());
        return false;
    }
    return true;
}

// A key file (desktop entries and mimeapps.list): groups of key=value lines
// kept in order, so that a rewrite keeps what it does not change.
struct KeyFile {
    std::vector<std::string> lines;

    static KeyFile Read(const std::string& path) {
        KeyFile file;
        std::istringstream in(ReadWhole(path));
        std::string line;
        while (std::getline(in, line)) file.lines.push_back(line);
        return file;
    }
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    // The line index range of a group's keys: [begin, end); begin is npos
    // when the group is missing.
    void Group(const std::string& group, size_t* begin, size_t* end) const {
        *begin = std::string::npos;
        *end = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty() || lines[i][0] != '[') continue;
            if (*begin != std::string::npos) {
                *end = i;
                return;
            }
            if (lines[i] == "[" + group + "]") *begin = i + 1;
        }
    }
    std::string Get(const std::string& group, const std::string& key, bool* found = nullptr) const {
        size_t begin = 0, end = 0;
        Group(group, &begin, &end);
        if (found) *found = false;
        if (begin == std::string::npos) return std::string();
        for (size_t i = begin; i < end; ++i)
            if (lines[i].compare(0, key.size() + 1, key + "=") == 0) {
                if (found) *found = true;
                return lines[i].substr(key.size() + 1);
            }
        return std::string();
    }
    void Set(const std::string& group, const std::string& key, const std::string& value) {
        size_t begin = 0, end = 0;
        Group(group, &begin, &end);
        if (begin == std::string::npos) {
            if (!lines.empty() && !lines.back().empty()) lines.push_back("");
            lines.push_back("[" + group + "]");
            lines.push_back(key + "=" + value);
            return;
        }
        for (size_t i = begin; i < end; ++i)
            if (lines[i].compare(0, key.size() + 1, key + "=") == 0) {
                lines[i] = key + "=" + value;
                return;
            }
        size_t at = end;
        while (at > begin && lines[at - 1].empty()) --at;
        lines.insert(lines.begin() + static_cast<long>(at), key + "=" + value);
    }
};

// The Exec value of a desktop entry as words, with the entry's quoting
// undone: false when the value cannot be read.
bool ExecWords(const std::string& exec, std::vector<std::string>* words) {
    words->clear();
    std::string word;
    bool quoted = false, inWord = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) word += exec[++i];
            else if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) words->push_back(word);
    return !words->empty();
}

// An older open command of this program: its path, then %f or %1 alone.
bool IsOlderOpenCommand(const std::string& exec, const std::string& program) {
    std::vector<std::string> words;
    if (!ExecWords(exec, &words) || words.size() != 2 || words[0] != program) return false;
    return words[1] == "%f" || words[1] == "%1" || words[1] == "%F" || words[1] == "%U" || words[1] == "%u";
}

std::string EntryText(const std::string& existing, const std::string& mimeList) {
    KeyFile entry;
    std::istringstream in(existing);
    std::string line;
    while (std::getline(in, line)) entry.lines.push_back(line);
    if (entry.lines.empty()) entry.lines.push_back("[Desktop Entry]");
    entry.Set("Desktop Entry", "Type", "Application");
    entry.Set("Desktop Entry", "Name", "Ostrel");
    entry.Set("Desktop Entry", "Comment", "Econometrics and time-series workstation");
    entry.Set("Desktop Entry", "Exec", OpenCommandLine(ProgramPath()));
    entry.Set("Desktop Entry", "Icon", "ostrel");
    entry.Set("Desktop Entry", "Terminal", "false");
    entry.Set("Desktop Entry", "Categories", "Science;Math;");
    entry.Set("Desktop Entry", "MimeType", mimeList);
    return entry.Text();
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The types the mime package holds, read back from it so that a type
// registered once stays listed: MIME type → (comment, globs, icon).
struct PackageType {
    std::string comment;
    std::vector<std::string> globs;
    std::string icon;
};

std::map<std::string, PackageType> ReadPackage() {
    std::map<std::string, PackageType> types;
    const std::string text = ReadWhole(MimePackagePath());
    size_t at = 0;
    while ((at = text.find("<mime-type type=\"", at)) != std::string::npos) {
        at += 17;
        const size_t close = text.find('"', at);
        const size_t end = text.find("</mime-type>", at);
        if (close == std::string::npos || end == std::string::npos) break;
        PackageType& type = types[text.substr(at, close - at)];
        const std::string body = text.substr(close, end - close);
        const size_t comment = body.find("<comment>");
        if (comment != std::string::npos)
            type.comment = body.substr(comment + 9, body.find("</comment>") - comment - 9);
        size_t glob = 0;
        while ((glob = body.find("<glob pattern=\"", glob)) != std::string::npos) {
            glob += 15;
            type.globs.push_back(body.substr(glob, body.find('"', glob) - glob));
        }
        const size_t icon = body.find("<generic-icon name=\"");
        if (icon != std::string::npos) type.icon = body.substr(icon + 20, body.find('"', icon + 20) - icon - 20);
        at = end;
    }
    return types;
}

std::string PackageText(const std::map<std::string, PackageType>& types) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& [name, type] : types) {
        text += "  <mime-type type=\"" + EscapeXml(name) + "\">\n";
        text += "    <comment>" + EscapeXml(type.comment) + "</comment>\n";
        if (!type.icon.empty()) text += "    <generic-icon name=\"" + EscapeXml(type.icon) + "\"/>\n";
        for (const std::string& glob : type.globs) text += "    <glob pattern=\"" + EscapeXml(glob) + "\"/>\n";
        text += "  </mime-type>\n";
    }
    text += "</mime-info>\n";
    return text;
}

// The desktop's mime database takes a changed package when its tool runs
// (started directly, never through a shell); without the tool the package
// waits for the next update.
void UpdateMimeDatabase() {
    const std::string folder = DataHome() + "/mime";
    char* argv[] = {const_cast<char*>("update-mime-database"), const_cast<char*>(folder.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, "update-mime-database", &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::string MimeTypeOf(const char* typeId) {
    std::string name = typeId;
    for (char& c : name) c = c == '.' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "application/x-" + name;
}

std::string DesktopEntryPath() { return DataHome() + "/applications/" + kEntryName; }
std::string MimePackagePath() { return DataHome() + "/mime/packages/ostrel.xml"; }
std::string MimeAppsListPath() { return ConfigHome() + "/mimeapps.list"; }

std::string OpenCommandLine(const std::string& programPath) {
    bool plain = !programPath.empty();
    for (char c : programPath)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_' || c == '+'))
            plain = false;
    if (plain) return programPath + " --gui %f";
    // Inside double quotes the entry escapes ", `, $ and \ with a backslash;
    // the file's own % is doubled.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\" --gui %f";
}

void SetRegisteredProgramPath(const std::string& path) { ProgramPathOverride() = path; }

void RegisterFileType(const DocumentType& type, bool force) {
    if (ErrorPending()) return;
    const std::string mime = MimeTypeOf(type.typeId);
    KeyFile apps = KeyFile::Read(MimeAppsListPath());
    const std::string owner = apps.Get("Default Applications", mime);
    if (!force && !owner.empty() && owner != kEntryName) {
        // Another entry opens the type: it is rewritten only when it is an
        // older entry of this program.
        const std::string ownerPath = DataHome() + "/applications/" + owner;
        bool found = false;
        KeyFile entry = KeyFile::Read(ownerPath);
        found = !entry.lines.empty();
        if (!found) return;
        const std::string exec = entry.Get("Desktop Entry", "Exec", &found);
        if (!found || !IsOlderOpenCommand(exec, ProgramPath())) return;
        entry.Set("Desktop Entry", "Exec", OpenCommandLine(ProgramPath()));
        WriteWhole(ownerPath, entry.Text());
        return;
    }
    std::map<std::string, PackageType> types = ReadPackage();
    PackageType& entry = types[mime];
    entry.comment = type.description;
    entry.icon = "ostrel-document-" + std::to_string(type.iconIndex);
    const std::string glob = std::string("*") + type.extension;
    bool listed = false;
    for (const std::string& g : entry.globs) listed = listed || g == glob;
    if (!listed) entry.globs.push_back(glob);
    const std::string package = PackageText(types);
    if (package != ReadWhole(MimePackagePath())) {
        WriteWhole(MimePackagePath(), package);
        UpdateMimeDatabase();
    }
    if (!type.openCommand) return;
    // The desktop entry lists every type that it opens.
    bool found = false;
    const std::string existing = ReadWhole(DesktopEntryPath(), &found);
    KeyFile current = KeyFile::Read(DesktopEntryPath());
    std::string mimeList = current.Get("Desktop Entry", "MimeType");
    if (mimeList.find(mime + ";") == std::string::npos) mimeList += mime + ";";
    const std::string text = EntryText(found ? existing : std::string(), mimeList);
    if (text != existing) WriteWhole(DesktopEntryPath(), text);
    if (owner != kEntryName) {
        apps.Set("Default Applications", mime, kEntryName);
        WriteWhole(MimeAppsListPath(), apps.Text());
    }
}

void RegisterDocumentTypes(bool force) {
    for (const DocumentType& type : kTypes) RegisterFileType(type, force);
}

void ReassociateDocumentTypes() { RegisterDocumentTypes(true); }

void ReassociateCommand(CommandProcessor&) { ReassociateDocumentTypes(); }
