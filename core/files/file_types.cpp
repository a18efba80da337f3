// File types of file arguments and the file argument of the open and save
// commands.
#include "core/files/file_types.h"

#include <cstring>
#include <string>

#include "core/files/file_prompt_access.h"
#include "core/files/foreign_format_access.h"
#include "core/files/paths.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/text_case.h"

namespace {

// The hook table stays all null until RegisterForeignFormatAccess copies a set in, so the
// functions below test a pointer before calling through it.
ForeignFormatAccess foreignFormats;

struct TypeKeyword {
    const char* keyword;
    int code;
};
// Keywords must be in lower case, because the option value is lowercased and then compared
// exactly. The code for "txt" is replaced by the dataset code when the file opens as a workfile.
constexpr TypeKeyword kTypeKeywords[] = {
    {"txt", kFileText},        {"dos", kFileBrenholtWorkfile}, {"brenholt", kFileBrenholtWorkfile},
    {"mac", kFileBrenholtMac}, {"prg", kFileProgram},          {"e", kFileNativeDatabase},
    {"oxdb", kFileNativeDatabase}, {"r", kFileRats},           {"rats", kFileRats},
    {"l", kFileTrl},           {"trl", kFileTrl},              {"a", kFileAremosTsd},
    {"aremos", kFileAremosTsd}, {"tsd", kFileAremosTsd},       {"t", kFileTsp},
    {"tsp", kFileTsp},         {"g", kFileGiveWin},            {"give", kFileGiveWin},
    {"f", kFileForeignDatabase}, {"fame", kFileForeignDatabase}, {"h", kFileForeignDatabase},
    {"haver", kFileForeignDatabase}, {"b", kFileForeignDatabase}, {"dribase", kFileForeignDatabase},
    {"odbc", kFileOdbc},
};

struct TypeExtension {
    const char* extension;
    int code;
};
// Entries are lower case, start with the dot and need at least one character after it, since the
// backup test overwrites that one. Extensions differing only there share a backup name: ".in7" and
// ".bn7" both become ".~n7", which is harmless as long as their codes agree. The first match wins.
constexpr TypeExtension kTypeExtensions[] = {
    {".txt", kFileText},     {".wf", kFileBrenholtWorkfile}, {".wf1", kFileWorkfile},
    {".mac", kFileBrenholtMac}, {".prg", kFileProgram},      {".odb", kFileNativeDatabase},
    {".rat", kFileRats},     {".trl", kFileTrl},             {".tsd", kFileAremosTsd},
    {".tsp", kFileTsp},      {".in7", kFileGiveWin},         {".bn7", kFileGiveWin},
    {".wf2", kFileWorkfileNew},
};

std::string Text(const vstring& text) { return std::string(text.c_str(), text.Length()); }

// The value after "=" of the option whose name (left of "=") is the given
// one, without regard to case; empty when absent.
std::string OptionValue(const vstring* options, const char* name) {
    if (!options) return std::string();
    // The list must really hold kMaxOptions entries; there is no end marker. Unused entries are
    // empty, hold no "=" and drop out.
    for (int index = 0; index < kMaxOptions; ++index) {
        std::string option = Text(options[index]);
        size_t equals = option.find('=');
        if (equals == std::string::npos) continue;
        // The first match wins and the value keeps its case: "Type=RATS" gives "RATS" for "type".
        // An option "type=" gives an empty text, the same as no option at all.
        if (Upper1252(option.substr(0, equals)) == Upper1252(name)) return option.substr(equals + 1);
    }
    return std::string();
}

// Compares the whole option, so "T" is found but "T=rats" is not; that form belongs to
// OptionValue.
bool HasOption(const vstring* options, const char* name) {
    if (!options) return false;
    for (int index = 0; index < kMaxOptions; ++index) {
        if (!options[index].IsEmpty() && Upper1252(Text(options[index])) == Upper1252(name)) return true;
    }
    return false;
}

// Clears each match in place, leaving the other entries where they are. The list must not be null
// here, unlike in the lookups above.
void RemoveOption(vstring* options, const char* name) {
    for (int index = 0; index < kMaxOptions; ++index) {
        std::string option = Text(options[index]);
        size_t equals = option.find('=');
        // Without "=" the position is npos and substr gives the whole option, so a bare "T" is
        // cleared as well as "t=rats".
        if (Upper1252(option.substr(0, equals)) == Upper1252(name)) options[index].Clear();
    }
}

bool HasAnyOption(const vstring* options) {
    if (!options) return false;
    for (int index = 0; index < kMaxOptions; ++index)
        if (!options[index].IsEmpty()) return true;
    return false;
}

int TypeFromExtension(const std::string& name) {
    std::string lower = Lower1252(name);
    // Names ending in "macw" need no dot before it, so this is tested before the extension is
    // taken.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "macw") == 0) return kFileBrenholtMac;
    vstring path(name.c_str());
    std::string extension = Lower1252(Text(PathExtension(path)));
    for (const TypeExtension& entry : kTypeExtensions)
        if (extension == entry.extension) return entry.code;
    // A backup (the first character of the extension turned into "~", as
    // a save with a backup names it: NAME.~f1) opens as the file it keeps.
    if (extension.size() >= 3 && extension[1] == '~') {
        for (const TypeExtension& entry : kTypeExtensions) {
            std::string backup = entry.extension;
            backup[1] = '~';
            if (extension == backup) return entry.code;
        }
    }
    return kFileUnknown;
}

}  // namespace

// The set is copied, so the caller's structure need not outlive the call; a second registration
// replaces the first completely.
void RegisterForeignFormatAccess(const ForeignFormatAccess& access) { foreignFormats = access; }
const ForeignFormatAccess& GetForeignFormatAccess() { return foreignFormats; }

// Sources are asked in a fixed order: the value of "type" or "t", the one-letter flags, the
// extension, then the dataset library. The flags count only when there is no type value. A type
// word that nobody knows falls through to the extension unless the file opens as a workfile.
int FileTypeFromArgument(int* format, const vstring& name, bool asWorkfile, const vstring* options,
                         bool* knownDatabase) {
    *format = -1;
    if (knownDatabase) *knownDatabase = false;
    if (ErrorPending()) return kFileUnknown;
    // The code that stands for text under this command: "type=txt" gives 1 for a plain open and 16
    // for commands 801 and 827.
    int textCode = asWorkfile ? kFileDataset : kFileText;
    if (HasAnyOption(options)) {
        std::string type = OptionValue(options, "type");
        if (type.empty()) type = OptionValue(options, "t");
        if (!type.empty()) {
            type = Lower1252(type);
            for (const TypeKeyword& entry : kTypeKeywords)
                if (type == entry.keyword) return entry.code == kFileText ? textCode : entry.code;
            // A word the table does not hold is offered to the dataset
            // library. One it does not know is still a dataset type, of no
            // format, when the file opens as a workfile: the read then
            // fails naming the type instead of guessing from the extension.
            if (foreignFormats.FindFormat) {
                const int found = foreignFormats.FindFormat(type.c_str());
                if (found >= 0 || asWorkfile) {
                    *format = found;
                    return kFileDataset;
                }
            }
        } else {
            // With several flags set the order of these tests decides: "P" together with "T" gives
            // a program.
            if (HasOption(options, "P")) return kFileProgram;
            if (HasOption(options, "T")) return textCode;
            if (HasOption(options, "M")) return kFileBrenholtMac;
            if (HasOption(options, "D")) return kFileBrenholtWorkfile;
            if (HasOption(options, "E")) return kFileNativeDatabase;
        }
    }
    std::string text = Text(name);
    if (text.empty()) return kFileUnknown;
    int code = TypeFromExtension(text);
    if (code == kFileText) {
        // A text file opened as a workfile is a dataset of the library's
        // text format.
        if (textCode == kFileDataset && foreignFormats.FormatFromFilename)
            foreignFormats.FormatFromFilename(format, text.c_str());
        return textCode;
    }
    // No database registry exists yet to recognise other names; the dataset
    // library may know the extension.
    if (code == kFileUnknown && foreignFormats.FormatFromFilename) {
        // The library writes into a local, so a failed lookup leaves *format at -1.
        int found = -1;
        if (foreignFormats.FormatFromFilename(&found, text.c_str()) && found >= 0) {
            *format = found;
            return kFileDataset;
        }
    }
    return code;
}

int FileTypeOf(const vstring& name, bool asWorkfile, const vstring* options) {
    // The dataset format is dropped here; a caller that needs it has to use FileTypeFromArgument.
    int format;
    return FileTypeFromArgument(&format, name, asWorkfile, options, nullptr);
}

// Splits the first word off the argument as the name, settles type and extension, then rebuilds
// the argument. A return of 0 does not imply a pending error, as a cancelled dialog gives it too.
// On early returns the argument keeps its old text, and type may not have been set. The options
// can lose their type entries on the way.
int ParseFileArgument(vstring& name, int* type, bool* qualify, const vstring& defaultName, int commandCode,
                      int* format, vstring& argument, vstring* options) {
    if (ErrorPending()) return 0;
    bool asWorkfile = commandCode == kFileCommandOpenWorkfile || commandCode == kFileCommandOpenForeignWorkfile;
    command reader(argument);
    name.Assign(reader.NextWord());
    if (ErrorPending()) return 0;
    name.Unquote();
    // The cursor is limited to the length because substr throws when its start lies past the end.
    std::string rest = Text(argument).substr(reader.Cursor() < argument.Length() ? reader.Cursor() : argument.Length());
    // Leading blanks go because exactly one is put back when the argument is rebuilt.
    size_t firstNonBlank = rest.find_first_not_of(' ');
    rest = firstNonBlank == std::string::npos ? std::string() : rest.substr(firstNonBlank);
    *qualify = true;
    *format = -1;

    if (!name.IsEmpty()) {
        bool known = false;
        *type = FileTypeFromArgument(format, name, asWorkfile, options, &known);
        const char* extension = "";
        // Declared outside the switch because extension may point into it until the name is
        // completed below.
        std::string datasetExtension;
        if (known) {
            *qualify = false;
        } else {
            switch (*type) {
            case kFileWorkfile: extension = ".wf1"; break;
            case kFileBrenholtWorkfile: extension = ".wf"; break;
            case kFileNativeDatabase: extension = ".odb"; break;
            case kFileRats: extension = ".rat"; break;
            case kFileTrl: extension = ".trl"; break;
            case kFileAremosTsd: extension = ".tsd"; break;
            case kFileTsp: extension = ".tsp"; break;
            case kFileGiveWin: extension = ".in7"; break;
            case kFileUnknown:
                // Only a name without an extension defaults to a workfile: "sales" becomes type 4
                // with ".wf1", while "sales.abc" stays unknown and gets nothing added. The HISTORY
                // option also keeps the type unknown.
                if (PathExtension(name).IsEmpty() && !HasOption(options, "HISTORY")) {
                    *type = kFileWorkfile;
                    extension = ".wf1";
                }
                break;
            // ODBC leaves as a dataset with *format still -1, and its name must not be turned into
            // a path.
            case kFileOdbc:
                *type = kFileDataset;
                *qualify = false;
                break;
            case kFileDataset: {
                // The library's attributes decide: a source that is no file
                // is not qualified; a file gets its one default extension.
                bool fileBased = true, noExtension = false;
                const char* extensions = "";
                const char* formatName = "";
                if (*format >= 0 && foreignFormats.FormatAttributes &&
                    foreignFormats.FormatAttributes(*format, &fileBased, &extensions, &noExtension, &formatName)) {
                    // An extension is added only when the format lists exactly one: "abc" gives
                    // ".abc", "abc;def" gives none. noExtension suppresses it except under command
                    // 827.
                    if (!fileBased) {
                        *qualify = false;
                    } else if (extensions && *extensions && !std::strchr(extensions, ';') &&
                               !(noExtension && commandCode != kFileCommandOpenForeignWorkfile)) {
                        datasetExtension = std::string(".") + extensions;
                        extension = datasetExtension.c_str();
                    }
                }
                break;
            }
            default: break;
            }
        }
        // A backup of the type keeps its own extension: NAME.~f1 is the
        // backup of NAME.wf1, not a file to be completed as NAME.~f1.wf1.
        std::string backupExtension = extension;
        // An empty extension has no second character to replace, so it skips both steps; ".wf1"
        // becomes ".~f1".
        if (backupExtension.size() >= 2) backupExtension[1] = '~';
        if (backupExtension.size() >= 2 && Lower1252(Text(PathExtension(name))) == Lower1252(backupExtension))
            extension = "";
        name.EnsureExtensionChars(extension);
    } else {
        if (IsProgramRunning()) {
            SetError(kErrorNoFileName);
            return 0;
        }
        // The dialog starts on no particular dataset format: no dataset
        // library exists yet to name one from a type option.
        const int startFormat = -1;
        // The type options go before the choice so that the chosen name decides: with "type=rats"
        // still present, picking x.wf1 would give 9 instead of 4.
        if (asWorkfile && options) {
            RemoveOption(options, "type");
            RemoveOption(options, "t");
        }
        // Starts out empty so that without a registered dialog, which gives 0 and writes nothing,
        // the call ends like a cancelled one.
        char chosen[1024] = {0};
        int choiceKind = 0;
        int made = PromptForFile(commandCode, defaultName.c_str(), startFormat, chosen, sizeof chosen, &choiceKind);
        // Tested before the empty path, because this choice counts even when no path comes back.
        // The name stays empty and the argument becomes just the rest.
        if (choiceKind == 1) {
            *type = kFileDataset;
            *qualify = false;
        } else if (!made || !chosen[0]) {
            // Cancelling sets no error, so the caller must look at the return value and not only
            // at ErrorPending.
            return 0;
        } else {
            name.AssignFromChars(chosen);
            if (choiceKind == 2) {
                *type = kFileBrenholtMac;
            } else if (commandCode == kFileCommandOpenProgram) {
                *type = kFileProgram;
                name.EnsureExtensionChars(".prg");
            } else if (commandCode == kFileCommandOpenText) {
                *type = kFileText;
            } else {
                *type = FileTypeOf(name, asWorkfile, options);
            }
        }
    }
    // Placed after both branches so that a file picked in the dialog is held to the same rule as a
    // typed name.
    if (asWorkfile && (*type == kFileProgram || *type == kFileNativeDatabase || *type == kFileForeignDatabase)) {
        SetError(kErrorNotAWorkfileType);
        return 0;
    }
    // Must come before the argument is rebuilt, which then carries the full path. The name can
    // still be empty after an ODBC choice.
    if (*qualify && !name.IsEmpty()) name.QualifyPath();
    std::string result = Text(name);
    // For the name C:\my data\a.wf1 and the rest x y the argument becomes "C:\my data\a.wf1" x y,
    // with the quotes around the name only.
    if (result.find_first_of(" )") != std::string::npos) result = "\"" + result + "\"";
    if (!rest.empty()) result += " " + rest;
    argument.AssignFromBytes(result.data(), static_cast<int>(result.size()));
    return !ErrorPending();
}
