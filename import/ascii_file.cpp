// The text file reader and writer, the delimiter pre-scan and the probe
// for a row of names.
#include "import/ascii_file.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "import/foreign_target.h"
#include "platform/text_encoding.h"

AsciiFile::AsciiFile(ForeignFileOptions& options, ForeignTarget& target)
    : ForeignFile(options, target), value_(NA) {
    // Line ends always delimit.
    delimiter_[static_cast<unsigned char>('\n')] = true;
    delimiter_[static_cast<unsigned char>('\r')] = true;
    if (options.letters) {
        for (int c = 'A'; c <= 'Z'; ++c) delimiter_[c] = delimiter_[c + ('a' - 'A')] = true;
    }
    if (options.tab) delimiter_[static_cast<unsigned char>('\t')] = true;
    if (options.space) delimiter_[static_cast<unsigned char>(' ')] = true;
    if (options.comma) delimiter_[static_cast<unsigned char>(',')] = true;
    if (options.custom)
        for (char c : options.customChars) delimiter_[static_cast<unsigned char>(c)] = true;
    for (char c : options.commentChars) comment_[static_cast<unsigned char>(c)] = true;
    for (int c = 0; c < 256; ++c) special_[c] = delimiter_[c];
    special_[static_cast<unsigned char>(options.singleQuote ? '\'' : '"')] = true;
    for (char c : options.currencyChars) currency_[static_cast<unsigned char>(c)] = true;
    series_ = Columns();
    observations_ = target.DataRows(*this);
    // Written positions hold the row in the data block.
    lastObservation_ = observations_ - 1;
}

AsciiFile::CellRead AsciiFile::ReadCell() {
    const ForeignFileOptions& options = Options();
    cell_.clear();
    value_ = NA;
    const int quote = options.singleQuote ? '\'' : '"';
    const bool manyAsOne = options.manyAsOne != 0;
    const bool rectangular = options.rectangular != 0;
    bool inComment = false, inQuotes = false, quoteSeen = false, afterCell = false;
    bool had = false, lineEnded = false;
    // A quote that opens the cell holds line breaks, as RFC 4180 has it:
    // they belong to the text, the record goes on. A quote opened inside a
    // cell's text still ends at the line, so a stray inch mark cannot take
    // the rest of the file with it.
    bool quoteOpensCell = false, quoteSpansLines = false;
    int quoteLine = 0;
    const bool comments = !options.commentChars.empty();
    bool ended = false;
    const int cellLine = physicalLine_ + 1;
    for (;;) {
        // A run of ordinary characters is taken from the buffer at once.
        if (!inQuotes && !afterCell && !inComment && !pushBack_ && (had || column_ != 0 || !comments)) {
            size_t n = 0;
            const unsigned char* bytes = BufferedBytes(&n);
            size_t k = 0;
            while (k < n && !special_[bytes[k]]) ++k;
            if (k > 0) {
                cell_.append(reinterpret_cast<const char*>(bytes), k);
                Consume(k);
                had = true;
            }
        }
        // After a delimiter an ordinary byte only ends the cell: it stays in
        // the buffer for the next cell instead of going through the
        // push-back (a NUL byte takes the long way, as the push-back
        // cannot hold it).
        if (afterCell && !manyAsOne && !pushBack_) {
            size_t n = 0;
            const unsigned char* bytes = BufferedBytes(&n);
            if (n > 0 && bytes[0] != '\n' && bytes[0] != '\r' && bytes[0] != 0) break;
        }
        int c = NextChar();
        if (c < 0) {
            ended = true;
            break;
        }
        // CR, LF and CR LF each end one line.
        const char* lineBreak = "\n";
        if (c == '\r') {
            lineBreak = "\r";
            if (MoreInput()) {
                const int next = NextChar();
                if (next != '\n') pushBack_ = next;
                else lineBreak = "\r\n";
            }
            c = '\n';
        }
        if (c == '\n') ++physicalLine_;
        if (inComment) {
            if (c == '\n') inComment = false;
            continue;
        }
        if (afterCell) {
            if (!manyAsOne) {
                if (c == '\n') lineEnded = true;
                else pushBack_ = c;
                break;
            }
            if (IsDelimiter(c)) {
                if (c == '\n' && rectangular) {
                    lineEnded = true;
                    break;
                }
                continue;
            }
            pushBack_ = c;
            break;
        }
        if (inQuotes) {
            if (quoteSeen) {
                quoteSeen = false;
                if (c == quote) {
                    cell_ += static_cast<char>(c);
                    continue;
                }
                inQuotes = false;
            } else if (c == quote) {
                quoteSeen = true;
                continue;
            } else if (c == '\n' && quoteOpensCell) {
                // The text keeps the break as the file has it, as pandas
                // and R do.
                cell_ += lineBreak;
                quoteSpansLines = true;
                continue;
            } else if (c == '\n') {
                inQuotes = false;
            } else {
                cell_ += static_cast<char>(c);
                continue;
            }
        }
        if (!had && column_ == 0 && comment_[c & 0xFF]) {
            inComment = true;
            continue;
        }
        if (c == quote) {
            inQuotes = true;
            quoteOpensCell = cell_.find_first_not_of(" \t") == std::string::npos;
            quoteSpansLines = false;
            quoteLine = physicalLine_ + 1;
            had = true;
            continue;
        }
        if (IsDelimiter(c)) {
            if (c == '\n') {
                lineEnded = true;
                if (rectangular) break;
            }
            if (!lineEnded && column_ == 0 && !had && manyAsOne && rectangular) continue;
            afterCell = true;
            continue;
        }
        cell_ += static_cast<char>(c);
        had = true;
    }
    // A quote opened and never closed still gives the text read.
    if (quoteSeen) inQuotes = false;
    CellRead read;
    if (ended) {
        read.endOfFile = true;
        if (ErrorCode() != kErrorUnexpectedEnd) return read;
        ClearError();
        // Past its line breaks the open quote has taken the rest of the
        // file: a quote missing there would shift every later value.
        if (inQuotes && !quoteSeen && quoteSpansLines) {
            const std::string detail = "(the quote opened in line " + std::to_string(quoteLine) + " does not close)";
            SetErrorWithChars(kErrorUnmatchedQuotes, "", detail.c_str());
            return read;
        }
    }
    // A NUL byte cannot stand in a text, which would end at it and lose the
    // rest of the cell without a word: it reads as a blank, and the first
    // line that holds one is named in a warning (once a file: a file full
    // of them would otherwise bury its own error log).
    if (cell_.find('\0') != std::string::npos) {
        for (char& c : cell_)
            if (c == '\0') c = ' ';
        if (!nulWarned_) {
            nulWarned_ = true;
            const std::string file = Path().substr(Path().rfind('/') + 1);
            const std::string warning =
                "a NUL byte in line " + std::to_string(cellLine) + " of \"" + file + "\" was read as a blank";
            ShowWarning(vstring(platform::Utf8ToWindows1252IfValid(warning).c_str()));
        }
    }
    // Trim blanks.
    size_t a = 0, b = cell_.size();
    while (a < b && (cell_[a] == ' ' || cell_[a] == '\t')) ++a;
    while (b > a && (cell_[b - 1] == ' ' || cell_[b - 1] == '\t')) --b;
    if (b < cell_.size()) cell_.erase(b);
    if (a > 0) cell_.erase(0, a);
    read.hadCharacters = had;
    assert((classify_ || !options.dropStrings) && "dropped strings are told by their class while reading");
    read.numeric = had && classify_ && ParseCellValue(cell_, &value_);
    if (had && !read.numeric && options.dropStrings) {
        if (Reporting())
            Report("Unrecognized string dropped at line " + std::to_string(line_ + 1) + ", item " +
                   std::to_string(column_ + 1));
        // The dropped cell leaves its column to the next one; a line it
        // ended still ends, so the next line's cells stay on their own row.
        if (lineEnded) {
            ++line_;
            column_ = 0;
        }
        read.hadCharacters = false;
        return read;
    }
    if (rectangular) {
        int observation = line_ - options.skipRows;
        int column = column_ - options.skipColumns;
        if (!options.byObservation) std::swap(observation, column);
        last_.observation = observation - options.namesInFile;
        last_.column = column;
    } else {
        NextSequentialPosition();
    }
    if (lineEnded) {
        ++line_;
        column_ = 0;
    } else {
        ++column_;
    }
    return read;
}

void AsciiFile::NextSequentialPosition() {
    const long long h = Options().namesInFile;
    const long long k = counter_++;
    if (Options().byObservation) {
        const long long n = series_ > 0 ? series_ : 1;
        last_.observation = static_cast<int>(k / n - h);
        last_.column = static_cast<int>(k % n);
    } else {
        const long long n = h + observations_ > 0 ? h + observations_ : 1;
        last_.column = static_cast<int>(k / n);
        last_.observation = static_cast<int>(k % n - h);
    }
}

namespace {

// A decimal number: sign, digits with at most one point, an exponent.
bool IsDecimalNumber(const char* p, const char* end) {
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int digits = 0;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        int exponent = 0;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p))) ++p, ++exponent;
        if (exponent == 0) return false;
    }
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return p == end;
}

bool IsNAWord(const char* p, const char* end) {
    return end - p == 2 && (p[0] == 'N' || p[0] == 'n') && (p[1] == 'A' || p[1] == 'a');
}

}  // namespace

bool AsciiFile::ParseCellValue(std::string_view cellText, double* value) const {
    const ForeignFileOptions& options = Options();
    *value = NA;
    if (cellText == options.naText || cellText == "NA") return true;
    // Without the number conventions a plain number is read in place; only
    // a text with a D exponent goes the long way.
    if (!options.allowCommas && !options.parenNegate && options.currencyChars.empty()) {
        const char* p = cellText.data();
        const char* end = p + cellText.size();
        if (IsNAWord(p, end)) return true;
        // A sign, then a digit or a point: the parser's own end must be the
        // text's (trailing blanks aside), which leaves out "inf" and "nan".
        const char* q = p + (p < end && (*p == '+' || *p == '-') ? 1 : 0);
        if (q < end && (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.')) {
            double parsed = 0;
            const auto result = std::from_chars(*p == '+' ? p + 1 : p, end, parsed);
            const char* stop = result.ptr;
            while (stop < end && (*stop == ' ' || *stop == '\t')) ++stop;
            if (stop == end && result.ptr != p) {
                // Beyond the range of a double: the C library's infinity or
                // zero, from a terminated copy (the text may be a view).
                if (result.ec != std::errc()) parsed = std::strtod(std::string(cellText).c_str(), nullptr);
                if (IsMissing(parsed)) return false;
                *value = parsed;
                return true;
            }
        }
        if (cellText.find_first_of("Dd") == std::string_view::npos) return false;
    }
    std::string text(cellText);
    size_t a = 0, b = text.size();
    while (a < b && (currency_[static_cast<unsigned char>(text[a])] || currency_[static_cast<unsigned char>(text[b - 1])])) {
        if (currency_[static_cast<unsigned char>(text[a])]) ++a;
        else --b;
    }
    if (a > 0 || b < text.size()) text = text.substr(a, b - a);
    if (options.allowCommas) {
        std::string plain;
        for (char c : text)
            if (c != ',') plain += c;
        text.swap(plain);
    }
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'E';
    bool negate = false;
    if (options.parenNegate && text.size() > 2 && text.front() == '(' && text.back() == ')') {
        text = text.substr(1, text.size() - 2);
        negate = true;
    }
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (IsNAWord(p, end)) return true;
    if (!IsDecimalNumber(p, end)) return false;
    if (*p == '+') ++p;
    double parsed = 0;
    const auto result = std::from_chars(p, end, parsed);
    if (result.ec != std::errc()) {
        // Beyond the range of a double: the C library's infinity or zero.
        parsed = std::strtod(p, nullptr);
    }
    if (IsMissing(parsed)) return false;
    *value = negate ? -parsed : parsed;
    return true;
}

void AsciiFile::WriteReportHeader() {
    ForeignFile::WriteReportHeader();
    const ForeignFileOptions& options = Options();
    Report("Delimiters:");
    if (options.manyAsOne) Report("\tMany as one");
    if (options.letters) Report("\tAlpha");
    if (options.comma) Report("\tComma");
    if (options.space) Report("\tSpace");
    if (options.tab) Report("\tTab");
    if (options.custom) Report("\tCustom:" + options.customChars);
    Report("");
    if (options.rectangular) {
        Report("Formatted read");
        if (!options.commentChars.empty()) Report("\tComment sign: " + options.commentChars);
        if (options.skipColumns) Report("\t" + std::to_string(options.skipColumns) + " columns skipped");
        if (options.skipRows) Report("\t" + std::to_string(options.skipRows) + " lines skipped");
    }
    if (options.parenNegate) Report("Parens negate numbers");
    if (options.allowCommas) Report("ignore commas in numbers");
    if (options.singleQuote) Report("Use single quotes");
    if (options.dropStrings) Report("Ignore unrecognized strings");
    if (options.naText != "NA") Report("NA code: " + options.naText);
    if (!options.currencyChars.empty()) Report("Currency characters: " + options.currencyChars);
}

bool AsciiFile::ReadAndStoreCell() {
    const CellRead read = ReadCell();
    if (Reporting() && Options().debug) {
        std::string line = "Item at row " + std::to_string(last_.observation + 1) + ", col " +
                           std::to_string(last_.column + 1) + ", ";
        if (!read.hadCharacters) {
            line += "invalid cell read or end of file";
        } else if (read.numeric) {
            char number[40];
            std::snprintf(number, sizeof number, "%.12g", value_);
            line += std::string("num: ") + (IsMissing(value_) ? "NA" : number);
        } else {
            line += "str: \"" + cell_ + "\"";
        }
        Report(line);
    }
    if (read.hadCharacters) {
        // Text files on this system are UTF-8; the workfile keeps Windows-1252.
        if (read.numeric) StoreCell(value_, cell_, last_);
        else StoreUtf8Text(cell_);
    }
    return read.endOfFile || ErrorPending();
}

// Text files on this system are UTF-8; the workfile keeps Windows-1252. A
// cell that loses characters Windows-1252 cannot hold is named in a warning
// (the first such cell of a file: a file full of them would otherwise bury
// its own error log).
void AsciiFile::StoreUtf8Text(const std::string& cell) {
    size_t replaced = 0;
    const std::string text = platform::Utf8ToWindows1252IfValid(cell, &replaced);
    if (replaced && !replacedWarned_) {
        replacedWarned_ = true;
        const std::string count = replaced == 1 ? "1 character" : std::to_string(replaced) + " characters";
        const std::string warning = count + " that Windows-1252 cannot hold read as \"?\" in column " +
                                    std::to_string(last_.column + 1) + ", line " + std::to_string(physicalLine_) +
                                    " of \"" + Path() + "\"";
        ShowWarning(vstring(platform::Utf8ToWindows1252IfValid(warning).c_str()));
    }
    StoreCell(value_, text, last_);
}

void AsciiFile::EndOfValue(const CellPosition& position) {
    const ForeignFileOptions& options = Options();
    if (options.byObservation) {
        if (position.column < series_ - 1) WriteDelimiter();
        else WriteLineEnd();
        return;
    }
    if (position.observation < lastObservation_ && !(options.TargetIsGroup() && options.breakRows)) WriteDelimiter();
    else WriteLineEnd();
}

void AsciiFile::WriteNumber(double value, const CellPosition& position) {
    const std::string text = IsMissing(value) ? Options().naText : FormatRoundTripNumber(value);
    PutBytes(text.data(), text.size());
    EndOfValue(position);
}

void AsciiFile::WriteText(const std::string& text, const CellPosition& position) {
    std::string quoted = "\"";
    for (char c : platform::Windows1252ToUtf8(text)) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    PutBytes(quoted.data(), quoted.size());
    EndOfValue(position);
}

void AsciiFile::WriteDelimiter() {
    const ForeignFileOptions& options = Options();
    PutByte(options.tab ? '\t' : options.comma ? ',' : ' ');
}

void ScanTextFileDelimiters(ForeignFileOptions& options, const std::string& path) {
    if (ErrorPending()) return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    long long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size <= 0) size = 1;
    long long step = size > 1000000 ? size / 100 : size / 10;
    if (step < 1) step = 1;
    long long threshold = size - step;
    long long unread = size;
    bool tab = false, blank = false, comma = false;
    bool first = true;
    options.preview.clear();
    unsigned char block[16384];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (n == 0) break;
        if (first) {
            options.preview.assign(reinterpret_cast<const char*>(block), n < 16383 ? n : 16383);
            first = false;
        }
        // A comma anywhere decides for the comma, so the rest of the file
        // cannot change the choice once one is seen.
        comma = std::memchr(block, ',', n) != nullptr;
        if (comma) break;
        if (!tab) tab = std::memchr(block, '\t', n) != nullptr;
        if (!blank) blank = std::memchr(block, ' ', n) != nullptr;
        unread -= static_cast<long long>(n);
        if (unread < threshold) {
            const std::string text = "Scanning file: " + std::to_string(100 * (unread < 0 ? 0 : unread) / size) + "% remaining";
            ShowStatusText(text.c_str());
            threshold -= step;
            if (threshold < 0) threshold = 0;
        }
    }
    std::fclose(file);
    ShowStatusText("");
    if (comma || tab || blank) options.comma = options.tab = options.space = 0;
    if (comma) options.comma = 1;
    else if (tab) options.tab = 1;
    else if (blank) options.space = options.manyAsOne = 1;
    ClearError();
}

namespace {

// The target of the probe: one column, cells never stored.
class ProbeTarget : public ForeignTarget {
public:
    int Columns() override { return 1; }
    int DataRows(const ForeignFile&) override { return 1; }
    void FillForeignTargets(double, const ForeignFile&) override {}
    long long CountForeignCells(const ForeignFile&) override { return 0; }
    void PositionOfCell(long long, CellPosition*, const ForeignFile&) override {}
    bool IsDataCell(const CellPosition&, const ForeignFile&) override { return false; }
    void StoreForeignCell(double, const std::string&, const CellPosition&) override {}
    void StoreForeignValue(double, const CellPosition&) override {}
    void StoreForeignText(const std::string&, const CellPosition&) override {}
    void WriteForeignCell(const CellPosition&, ForeignFile&) override {}
};

}  // namespace

bool FirstDataRowHasText(const std::string& path, const ForeignFileOptions& options) {
    if (options.TargetIsMatrix() || options.TargetIsPool()) return false;
    ForeignFileOptions probeOptions = options;
    probeOptions.targetType = 0;  // no sample of its own
    probeOptions.namesInFile = 0;
    ProbeTarget target;
    AsciiFile reader(probeOptions, target);
    if (!reader.OpenRead(path)) {
        ClearError();
        return false;
    }
    reader.BeginRead(0);
    bool text = false;
    while (!ErrorPending()) {
        const int line = reader.LineIndex();
        if (line > options.skipRows) break;
        const AsciiFile::CellRead read = reader.ReadCell();
        // Cells of skipped columns are not part of the data row.
        const CellPosition& at = reader.LastPosition();
        const int column = options.byObservation || !options.rectangular ? at.column : at.observation;
        if (line == options.skipRows && read.hadCharacters && !read.numeric && column >= 0) text = true;
        if (read.endOfFile) break;
    }
    ClearError();
    return text;
}
