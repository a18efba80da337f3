// The dataset specification read from a command's text and options, and
// the format lookup and error report shared by every dataset operation.
#include "import/dataset_spec.h"

#include <cstring>
#include <string>

#include "core/files/paths.h"
#include "core/settings/program_settings.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/one_shot_evaluation.h"
#include "import/dset/dset.h"

// Turns the text and options of one read or write into the fields of a DatasetSpec, and turns
// format names and library failures into codes and pending errors. Parse resets the fields, takes
// the options first and then walks the text with one reader: the path, the table words where the
// format has them, and the @-clauses. The options must come first, because the format decides how
// the words after the path are read. Failures stay behind as the pending error, which callers test
// after parsing. The format lookup compares lower-cased names and skips table entries the library
// does not deliver.
int FindDatasetFormat(const char* name) {
    if (ErrorPending() || !name) return -1;
    const std::string wanted = Lower1252(name);
    const int count = DsGetFormatCount();
    for (int index = 0; index < count; ++index) {
        DsFormatTableEntry entry;
        if (DsGetFormatTableEntry(index, &entry) != kDsOk) continue;
        if (Lower1252(entry.type) == wanted) return entry.code;
    }
    return -1;
}

int ReportDatasetError(int status) {
    if (status == kDsOk) return 1;
    // A user break that stopped the library stays the error.
    if (ErrorCode() == kErrorUserBreak) return 0;
    char message[256] = {};
    int code = 0;
    DsGetErrMsg(message, sizeof message, &code);
    // Only an ASCII small letter is raised, so "table exists" becomes "Table exists", while an
    // empty message or one starting with a digit stays as it is.
    if (message[0] >= 'a' && message[0] <= 'z') message[0] = static_cast<char>(message[0] - 'a' + 'A');
    SetErrorWithChars(kErrorDatasetLibrary, "", message);
    return 0;
}

DatasetSpec::DatasetSpec(const vstring& text, const vstring* options) { Parse(text, options); }

// The workfile and page names survive a second Parse unless its options give WF or PAGE again.
void DatasetSpec::Reset() {
    format = -1;
    typeName.Clear();
    path.Clear();
    table.Clear();
    server.Clear();
    userName.Clear();
    password.Clear();
    firstTimeout = 10;
    secondTimeout = 30;
    overwrite = 1;
    keepList.Clear();
    dropList.Clear();
    keepMapList.Clear();
    dropMapList.Clear();
    selection.Clear();
    sampleText.Clear();
    mapChoice = 0;
    mapType = 0;
    writeLabels = 1;
    clausesGiven = 0;
}

// The position in the array is the code returned, and Parse uses it as an index, so the two orders
// must agree. The whole word has to match, in either case: @keep gives 0, @KEEPX gives -1.
int DatasetSpec::ClassifyClause(const vstring& word) {
    static const char* const kClauses[] = {"@KEEP", "@DROP", "@KEEPMAP", "@DROPMAP", "@SELECTIF", "@SMPL"};
    const std::string upper = Upper1252(word.c_str());
    for (int k = 0; k < 6; ++k)
        if (upper == kClauses[k]) return k;
    return -1;
}

namespace {

// One pair of enclosing quotes removed.
std::string Unquoted(const std::string& text) {
    if (text.size() >= 2 && ((text.front() == '"' && text.back() == '"') || (text.front() == '\'' && text.back() == '\'')))
        return text.substr(1, text.size() - 2);
    return text;
}

bool IsFileFormat(int format) {
    const DsFormatAttr* attr = DsGetFormatAttr(format);
    return attr && (attr->flags & kDsFileOnDisk);
}

}  // namespace

void DatasetSpec::Parse(const vstring& text, const vstring* options) {
    // This test comes before the reset, so with an error pending the fields keep their earlier
    // values.
    if (ErrorPending()) return;
    Reset();
    for (int slot = 0; options && slot < kMaxOptions; ++slot) {
        const std::string option = options[slot].c_str();
        if (option.empty()) continue;
        // The first equals sign splits the option, so a value may hold more of them: S=a=b gives
        // the key S and the value a=b.
        const size_t equals = option.find('=');
        if (equals == std::string::npos) {
            const std::string word = Upper1252(TrimmedBlanks(option, kSpacesAndTabs));
            if (word == "MAPVAL") writeLabels = 1;
            else if (word == "NOMAPVAL") writeLabels = 0;
            continue;
        }
        const std::string key = Upper1252(TrimmedBlanks(option.substr(0, equals), kSpacesAndTabs));
        const std::string value = Unquoted(TrimmedBlanks(option.substr(equals + 1), kSpacesAndTabs));
        if (key == "TYPE") {
            typeName = value.c_str();
            format = FindDatasetFormat(value.c_str());
            // A type written as one of a format's file extensions (TYPE=CSV,
            // TYPE=TXT) names that format, as the file name would.
            if (format == -1 && !value.empty() && value.find_first_of("./\\") == std::string::npos)
                DsFormatFromFilename(&format, ("file." + value).c_str());
        } else if (key == "MODE") {
            if (Upper1252(value) == "CREATE") overwrite = 0;
        } else if (key == "S" || key == "SERVER") {
            server = value.c_str();
        } else if (key == "U" || key == "USERNAME") {
            userName = value.c_str();
        } else if (key == "P" || key == "PASSWORD") {
            password = value.c_str();
        } else if (key == "TIMEOUT") {
            // One number replaces both defaults, 10 and 30. A text that fails to evaluate ends the
            // parse before the path is read.
            const int seconds = EvaluateTextAsInteger(value.c_str());
            if (ErrorPending()) return;
            firstTimeout = secondTimeout = seconds;
        } else if (key == "WF") {
            std::string name = value;
            // The stored name carries double quotes of its own, so a pair still left after the
            // first unquoting is removed before one is added.
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
            workfileName = ("\"" + name + "\"").c_str();
        } else if (key == "PAGE") {
            pageName = value.c_str();
        } else if (key == "MAPTYPE") {
            mapType = 0;
        }
    }

    command reader(text);
    vstring word = reader.NextWord();
    if (ErrorPending()) return;
    path = word;
    path.Unquote();
    if (format == -1 && typeName.IsEmpty() && !path.IsEmpty()) DsFormatFromFilename(&format, path.c_str());
    if (format != -1) {
        const DsFormatAttr* attr = DsGetFormatAttr(format);
        const uint32_t flags = attr ? attr->flags : 0;
        // A bare file name gets the working directory in front: data.csv under /work becomes
        // /work/data.csv. Names with a directory, and sources that are not disk files, stay as
        // typed.
        if ((flags & kDsFileOnDisk) && PathDirectory(path).IsEmpty()) {
            // The working directory, a separator and the name; the folder
            // keeps its case, as names on this system's file systems do.
            std::string directory = GetProgramSettings().WorkingDirectory().c_str();
            if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
            path = (directory + path.c_str()).c_str();
        }
        // For these formats the words up to the first @-word are the table name or query, joined
        // with one blank. For other formats they fall through to the clause loop, which rejects
        // them.
        if (flags & (kDsSeveralTables | kDsSqlSelect | kDsQuerySource)) {
            std::string joined;
            for (;;) {
                // The position is kept from before the read, so that an @-word can be handed back
                // to the clause loop.
                const size_t mark = static_cast<size_t>(reader.Cursor());
                vstring next = reader.NextWord();
                if (ErrorPending()) return;
                if (next.IsEmpty()) break;
                if (next[0] == '@') {
                    reader.SetCursor(static_cast<int>(mark));
                    break;
                }
                if (!joined.empty()) joined += ' ';
                joined += next.c_str();
            }
            joined = Unquoted(joined);
            table = joined.empty() ? "<data table>" : joined.c_str();
        }
    }
    // The order follows the codes of ClassifyClause, so a clause number picks its target directly.
    vstring* clauses[] = {&keepList, &dropList, &keepMapList, &dropMapList, &selection, &sampleText};
    int current = -1;
    bool firstWord = true;
    for (;;) {
        vstring next = reader.NextWord();
        if (ErrorPending()) return;
        if (next.IsEmpty()) break;
        if (firstWord && next[0] != '@') {
            SetErrorWithChars(kErrorSyntax, "", (std::string(": '") + next.c_str() + "' is not a valid @-keyword").c_str());
            return;
        }
        firstWord = false;
        const int clause = ClassifyClause(next);
        if (clause >= 0) {
            clausesGiven = 1;
            if (clause == 4 && !selection.IsEmpty()) {
                SetErrorWithChars(kErrorSyntax, "", ": expression contains multiple @SELECTIF statements");
                return;
            }
            current = clause;
            continue;
        }
        if (current < 0) continue;  // an @-word before the first clause
        // Name lists (0 to 3) are upper-cased whole, while the two expressions keep the case of
        // quoted text. Items are appended with a blank after them, so @KEEP a b gives "A B ".
        const std::string item = Unquoted(next.c_str());
        vstring upper;
        if (current <= 3) upper.AssignUpper(item.c_str());
        else upper.AssignUpperOutsideQuotes(item.c_str());
        clauses[current]->Append(upper);
        clauses[current]->AppendChar(' ');
    }
    // The defaults wait until the loop is done, since the clauses append and would otherwise add
    // their names behind the "*".
    if (keepList.IsEmpty()) keepList = "*";
    if (sampleText.IsEmpty()) sampleText = "@all";
}

void DatasetSpec::CheckWritePath() {
    // An unknown format is held to the file rules too; only a known format that is not on disk may
    // go without a path.
    if (format != -1 && !IsFileFormat(format)) return;
    if (path.IsEmpty()) {
        SetErrorWithChars(kErrorFileOpen, "", "with illegal name ''");
        ClearStatusText();
        return;
    }
    if (format == -1) DsFormatFromFilename(&format, path.c_str());
}
