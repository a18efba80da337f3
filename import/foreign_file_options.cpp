// The option words of READ and WRITE, the reset values of a transfer's
// options, and the choice of a foreign file's kind by its name and bytes.
#include "import/foreign_file_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"

namespace {

// A value typed in double quotes loses them.
std::string Unquoted(const std::string& text) {
    // Only a pair of quotes around the whole text is removed: a single quote character stays as it
    // is, and two quotes with nothing between them give an empty text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// The whole text must be a number: "12" is taken, "12x" and an empty text are not. On failure
// *value is left unchanged.
bool ParseInteger(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(parsed);
    return true;
}

}  // namespace

// The whole object is replaced, so whatever was set before the call is lost. The current sample's
// text is filled in afterwards, if there is a current sample.
void ForeignFileOptions::Reset() {
    *this = ForeignFileOptions(NoReset{});
    if (std::unique_ptr<sample> current = CurrentSampleCopy()) sampleText = current->GetText(true).c_str();
}

// Applies the words in order, so of MULT and NOMULT the later one wins. The direction, the target
// and the spreadsheet flag must be set beforehand, since they decide which words count. Unknown
// words are ignored. On false an error is set and the options before the faulty one have already
// been applied.
bool ForeignFileOptions::ParseOptionList() {
    bool delimiterSeen = false;
    // Names options must agree with each other within one option list.
    bool namesOptionSeen_ = false;
    for (size_t index = 0; index < optionList.size() && index < 20; ++index) {
        const std::string& typed = optionList[index];
        const std::string word = UpperAscii(typed);
        if (word.empty()) continue;
        if (word == "T") byObservation = 0;
        else if (word == "NEGPAREN") parenNegate = 1;
        else if (word == "ALLOWCOMMA") allowCommas = 1;
        else if (word == "DEBUG") report = debug = 1;
        else if (word == "REPORT") report = 1;
        else if (word == "NOREPORT") report = 0;
        else if (word == "BREAKROWWRITE") breakRows = 1;
        else if (word == "NOBREAKROWWRITE") breakRows = 0;
        else if (word == "SINGLEQUOTE") singleQuote = 1;
        else if (word == "DROPSTRINGS") dropStrings = 1;
        else if (word == "MULT") manyAsOne = 1;
        else if (word == "NOMULT") manyAsOne = 0;
        else if (word == "RECT") rectangular = 1;
        else if (word == "NORECT") rectangular = 0;
        else if (word == "ID" || word == "DATES") {
            // Dates matter only to a WRITE; a READ accepts the word and ignores it.
            if (write) dates = 1;
        } else if (word == "NOID" || word == "NODATES") {
            if (write) dates = 0;
        } else if (word == "NONAMES") {
            // NONAMES conflicts only with an earlier word that asked for name lines; after LABEL=0
            // it passes.
            if (namesOptionSeen_ && namesInFile != 0) {
                SetError(kErrorNamesDisagree);
                return false;
            }
            namesOptionSeen_ = true;
            namesInFile = 0;
        } else if (word == "NAMES") {
            if (namesOptionSeen_ && namesInFile == 0) {
                SetError(kErrorNamesDisagree);
                return false;
            }
            // Matrix and pool targets refuse name lines, and the test comes before anything is
            // recorded.
            if (TargetIsMatrix() || TargetIsPool()) {
                SetError(kErrorMatrixReadNames);
                return false;
            }
            namesOptionSeen_ = true;
            namesInFile = 1;
        } else if (word == "BYCROSS") byCrossSection = 1;
        else if (word == "BYPER" || word == "PER") byCrossSection = 0;
        else if (word.find('=') != std::string::npos) {
            // The first equals sign splits the word, so the value may contain more of them. The
            // place is found in the upper-cased word but also cuts the typed one, which needs both
            // to have the same length.
            const size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            // The texts keep the case they were typed in; words and
            // letters are compared upper-cased.
            const std::string text = Unquoted(typed.substr(equals + 1));
            const std::string value = UpperAscii(text);
            if (name == "NA") naText = text;
            else if (name == "ID" || name == "DATES") {
                if (write) {
                    dates = 1;
                    // A value other than FIRST or LAST still turns dates on, with form 0.
                    dateForm = value == "FIRST" ? 1 : value == "LAST" ? 2 : 0;
                }
            } else if (name == "LABEL") {
                int n = 0;
                if (!ParseInteger(value, &n)) n = 0;
                // The sign is dropped, so LABEL=-2 means 2 lines; a value that is not a number
                // means 0.
                n = std::abs(n);
                // LABEL must repeat an earlier count exactly: NAMES followed by LABEL=1 passes,
                // NAMES followed by LABEL=2 fails.
                if (namesOptionSeen_ && namesInFile != n) {
                    SetError(kErrorNamesDisagree);
                    return false;
                }
                if (TargetIsMatrix() || TargetIsPool()) {
                    SetError(kErrorMatrixReadNames);
                    return false;
                }
                namesOptionSeen_ = true;
                namesInFile = n;
            } else if (name == "SKIPCOL" || name == "SKIPROW") {
                int n = 0;
                if (!ParseInteger(value, &n)) n = 0;
                // Unlike LABEL, a negative count is an error here; a value that is not a number
                // skips nothing.
                if (n < 0) {
                    SetError(kErrorNegativeSkip);
                    return false;
                }
                (name == "SKIPCOL" ? skipColumns : skipRows) = n;
            } else if (name == "COMMENT") commentChars = text;
            else if (name == "CURRENCY") currencyChars = text;
            else if (name == "CUSTOM") {
                custom = 1;
                customChars = text;
            } else if (name == "CELL") {
                // The first address wins, whether it came from CELL or as a bare word; a text
                // without the shape of an address is ignored.
                if (upperLeftCell.empty() && LooksLikeCellAddress(value)) upperLeftCell = value;
            } else if (name == "S") sheetName = text;
            else if (name == "D") {
                // The first D option clears the delimiters set before the list; later ones add to
                // it. D=C with D=T leaves both comma and tab on.
                if (!delimiterSeen) space = comma = tab = letters = 0;
                delimiterSeen = true;
                if (value == "S") space = 1;
                else if (value == "C") comma = 1;
                else if (value == "T") tab = 1;
                else if (value == "A") letters = 1;
            }
        } else if (spreadsheet && upperLeftCell.empty() && LooksLikeCellAddress(word)) {
            // A bare address counts only for spreadsheets, and only after the word matched no
            // option above.
            upperLeftCell = word;
        }
    }
    return true;
}

// Takes over the values of a confirmed dialog. One of its fields serves two uses: the upper-left
// cell for spreadsheets and the NA text otherwise.
void ForeignFileOptions::FromImportExportDialog(const ImportExportRecord& record) {
    names = record.names;
    if (spreadsheet) upperLeftCell = record.naOrCell;
    else naText = record.naOrCell;
    sampleText = record.sampleText;
    if (fileType == kForeignFileWorkbook) sheetName = record.sheetName;
    byObservation = record.byObservation;
    byCrossSection = record.byCrossSection;
    if (write) {
        namesInFile = record.writeNames;
        dates = record.writeDates;
    } else {
        // Looks for a names field that is nothing but one number, with blanks allowed around it. "
        // 3 " gives a = 1, b = 2, c = 3, which is the size, so the names are read from one line of
        // the file. "3 X" stops at c = 2 and changes nothing, as does an empty field.
        size_t a = 0;
        while (a < names.size() && std::isspace(static_cast<unsigned char>(names[a]))) ++a;
        size_t b = a;
        while (b < names.size() && std::isdigit(static_cast<unsigned char>(names[b]))) ++b;
        size_t c = b;
        while (c < names.size() && std::isspace(static_cast<unsigned char>(names[c]))) ++c;
        if (b > a && c == names.size()) {
            namesFromFile = 1;
            namesInFile = 1;
        }
    }
    dateForm = record.dateForm;
    // The dialog has one delimiter number, so at most one of these three flags is on; a value of 2
    // sets comma and clears the other two. letters is not touched.
    tab = record.delimiter == 0;
    space = record.delimiter == 1;
    comma = record.delimiter == 2;
}

// Splits at commas outside double quotes, trims each piece and drops empty ones. The text t,
// na="a,b",,s=x gives t, na="a,b" and s=x. The quotes stay in the word, as ParseOptionList removes
// them from the value. A null text gives an empty list.
std::vector<std::string> SplitOptionText(const char* text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    auto finish = [&] {
        size_t a = 0, b = word.size();
        while (a < b && std::isspace(static_cast<unsigned char>(word[a]))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(word[b - 1]))) --b;
        if (b > a) words.push_back(word.substr(a, b - a));
        word.clear();
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        // After a quote that is not closed, all further commas belong to the word.
        if (*p == '"') quoted = !quoted;
        if (*p == ',' && !quoted) finish();
        else word += *p;
    }
    // The last piece has no comma after it and is added here.
    finish();
    return words;
}

// Tests the shape only, not whether the sheet has such a cell: one to four letters, then one to
// six characters without a letter. B3 and IV65536 pass; SHEET1 has five letters and AB12C a letter
// after the digits, so both fail.
bool LooksLikeCellAddress(const std::string& text) {
    size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) ++letters;
    if (letters < 1 || letters > 4) return false;
    const size_t rest = text.size() - letters;
    if (rest < 1 || rest > 6) return false;
    for (size_t i = letters; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

int ForeignFileTypeOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so /a.b/data has no extension and counts
    // as text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kForeignFileText;
    const std::string extension = UpperAscii(path.substr(dot));
    if (extension == ".WK3") return kForeignFileLotus3;
    if (extension == ".WK1" || extension == ".WKS") return kForeignFileLotus;
    // Both kinds of Excel file share these extensions, so the file is opened and its first bytes
    // decide.
    if (extension == ".XLS" || extension == ".XLW") return IsCompoundExcelFile(path);
    return kForeignFileText;
}

// Returns a file kind, not a truth value. A file that cannot be opened counts as a plain worksheet
// and no error is set here; OpenRead reports it when the transfer opens the path.
int IsCompoundExcelFile(const std::string& path) {
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[8] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return kForeignFileExcel;
    // A file shorter than eight bytes cannot hold the signature, so the count is tested before the
    // bytes are compared.
    const size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return n == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0 ? kForeignFileWorkbook
                                                                               : kForeignFileExcel;
}
