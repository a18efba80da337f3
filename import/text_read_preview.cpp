// The read preview's read of the first records, its cell store and its
// answers about the dataset's tables.
#include "import/text_read_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_value.h"
#include "import/dataset_spec.h"
#include "import/dset/dset.h"
#include "import/text_read_spec.h"

// Reads the first records of a dataset's table as display text and serves them cell by cell.
// TextReadPreview::Refresh writes the spec as option text and calls Read only when that text or
// the low flag bits changed; Read opens the table, describes the columns, turns the values into
// text and packs them with AppendCell into one buffer. rowTable_ holds the rows' offsets in that
// buffer, and CellText walks the packed records from there. state_ guards it all: cells and widths
// are given out only while it is kReady.
std::string PreviewNumberText(double value) {
    if (IsMissing(value)) return "NA";
    char text[40];
    // Gives up digits until the text fits 12 characters: -1/3 takes 15 characters at 12 digits and
    // fits at 9 as -0.333333333.
    for (int digits = 12; digits >= 1; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strlen(text) <= 12) return text;
    }
    return text;
}

// The bytes 41 42 give "41 42  AB": a blank after each byte, one more after each eighth and after
// the last, then the characters with control codes shown as dots.
std::string PreviewHexDump(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t k = 0; k < n; ++k) {
        out += kDigits[bytes[k] >> 4];
        out += kDigits[bytes[k] & 15];
        out += ' ';
        if ((k + 1) % 8 == 0 || k + 1 == n) out += ' ';
    }
    for (size_t k = 0; k < n; ++k) out += bytes[k] < 32 ? '.' : static_cast<char>(bytes[k]);
    return out;
}

namespace {

std::string DateText(double dayNumber) {
    if (IsMissing(dayNumber) || !std::isfinite(dayNumber)) return "NA";
    // Rounding down keeps the time of day positive for negative day numbers: -0.25 is day -1 at
    // 18:00:00.
    const double whole = std::floor(dayNumber);
    int year, month, day;
    if (!DayToYmd(static_cast<int>(whole), &year, &month, &day)) return "NA";
    char text[32];
    const long seconds = std::lround((dayNumber - whole) * 86400.0);
    if (seconds > 0 && seconds < 86400)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", year, month, day, seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
    else std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return std::string(text).substr(0, 20);
}

}  // namespace

// The types and widths are not cleared here; Read assigns them anew once it knows the column
// count.
void TextReadPreview::Reset() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    used_ = 0;
    rowTable_.clear();
    state_ = kEmpty;
    columns_ = -1;
    rows_ = 0;
    headerRows_ = 0;
    // The cursor holds an offset into the old buffer, so it must be dropped together with the
    // cells.
    cursorRow_ = cursorColumn_ = -1;
}

// A record is a two-byte length, low byte first, the text and a NUL: "NA" takes 5 bytes. Growing
// may move the buffer, which ends the life of pointers from CellText.
void TextReadPreview::AppendCell(const std::string& text) {
    // The length has to fit its two bytes, so longer text is cut.
    const size_t length = std::min<size_t>(text.size(), 65535);
    // The block grows in steps of 4,000 bytes.
    while (used_ + length + 3 > buffer_.size()) buffer_.resize(buffer_.size() + 4000);
    buffer_[used_] = static_cast<char>(length & 0xFF);
    buffer_[used_ + 1] = static_cast<char>(length >> 8);
    std::memcpy(buffer_.data() + used_ + 2, text.data(), length);
    buffer_[used_ + 2 + length] = 0;
    used_ += length + 3;
}

void TextReadPreview::Refresh(TextReadSpec& spec, int flags, int rows) {
    // Keeps a call that arrives during a read from starting a second one on the same buffer.
    if (state_ == kReading) return;
    const vstring written = WriteTextReadSpec(spec, flags & 7);
    // A different row count alone does not cause a new read.
    if (!lastWritten_.IsEmpty() && lastWritten_.Equals(written) && (flags & 7) == (flags_ & 7)) return;
    Read(written, flags, rows, spec.HeaderLines());
    if (!ErrorPending() && state_ == kReady) {
        ParseTextReadSpec(spec, resolved_.c_str(), flags);
        // The spec has just taken in the resolved options, so its text may differ from the one
        // read with. Storing the new text lets the next call with an unchanged spec return early.
        lastWritten_ = WriteTextReadSpec(spec, flags & 7);
    }
}

void TextReadPreview::Read(const vstring& options, int flags, int rows, int headerCount) {
    ++readCount_;
    state_ = kReading;
    DsTable* table = nullptr;
    // When the open fails the former cells stay in the buffer, but kFailed keeps CellText from
    // handing them out.
    if (!ReportDatasetError(DsOpenTable(&table, dataset_, options.c_str(), 0, 0))) {
        state_ = kFailed;
        DsCloseTable(table);
        return;
    }
    Reset();
    // Set again because Reset has just put the state to kEmpty.
    state_ = kReading;
    options_ = options;
    flags_ = flags;
    std::vector<char> resolved(2048);
    int64_t modified = -1;
    DsGetOpenTableInfo(table, resolved.data(), static_cast<int>(resolved.size()), &modified);
    resolved_ = resolved.data();
    int count = 0;
    if (!ReportDatasetError(DsGetVarCount(table, &count))) {
        state_ = kFailed;
        DsCloseTable(table);
        return;
    }
    columns_ = count;
    rowTable_.reserve(static_cast<size_t>(std::max(rows, 0)) + 1);
    widths_.assign(static_cast<size_t>(count), 0);
    // Columns not reached after a failure keep this type.
    types_.assign(static_cast<size_t>(count), kNotImported);
    std::vector<std::string> headers(static_cast<size_t>(count));
    int elementWidth = 0;
    for (int k = 0; k < count; ++k) {
        char name[257] = {}, description[257] = {}, map[65] = {};
        DsVarFormat format{};
        if (!ReportDatasetError(DsGetVar(table, k, name, sizeof name, description, sizeof description, map,
                                         sizeof map, &format)))
            break;
        if (flags & kTextReadRawNames) {
            if (name[0] && description[0]) headers[k] = std::string(name) + "\n" + description;
            else headers[k] = name[0] ? name : description;
        } else {
            headers[k] = std::string(name) + "\n" + description;
        }
        int type = 0, width = 0;
        if (!ReportDatasetError(DsDecodeVarFormat(&type, &width, &format))) break;
        types_[k] = static_cast<unsigned char>(type);
        const bool sized = type == kCharacter || type == kBinary;
        // One element buffer serves all columns, so it follows the widest; types without a width
        // of their own count as 30.
        elementWidth = std::max(elementWidth, sized ? width : 30);
    }
    if (ErrorPending()) {
        // The columns read before the failure stay; no rows are read.
        state_ = kFailed;
        DsCloseTable(table);
        return;
    }
    if (flags & kTextReadRawNames) {
        headerRows_ = 0;
        for (const std::string& header : headers)
            headerRows_ = std::max(headerRows_, static_cast<int>(std::count(header.begin(), header.end(), '\n')));
    } else if (flags & kTextReadUndivided) {
        // In this mode the header lines are among the records read below, so no header cells are
        // stored from the names.
        headerRows_ = headerCount;
    } else {
        headerRows_ = 2;
    }
    // The start of row 0. CellText takes the next entry as a row's end, so the table has one entry
    // more than it has rows.
    rowTable_.push_back(0);
    if (!(flags & kTextReadUndivided)) {
        for (int row = 0; row < headerRows_; ++row) {
            for (int k = 0; k < count; ++k) {
                // The row-th line of the column's header text.
                size_t start = 0;
                // For "price\nClose" and row 1 the start moves to 6 and the piece is "Close". A
                // text with too few lines gives an empty cell, which keeps the columns aligned.
                for (int line = 0; line < row && start != std::string::npos; ++line) {
                    start = headers[k].find('\n', start);
                    if (start != std::string::npos) ++start;
                }
                std::string piece;
                // On the last line find returns npos, and the huge count is cut by substr to the
                // rest of the text.
                if (start != std::string::npos) piece = headers[k].substr(start, headers[k].find('\n', start) - start);
                AppendCell(piece);
                // Descriptions can be long, so the second row of the two-row header does not widen
                // its column.
                const bool descriptionRow = !(flags & kTextReadRawNames) && row == 1;
                if (!descriptionRow) widths_[k] = std::max(widths_[k], static_cast<int>(piece.size()));
            }
            EndRow();
        }
    }
    const bool binaryDisplay = (flags & kTextReadBinaryDisplay) && (flags & (kTextReadUndivided | kTextReadRawFields));
    size_t elementSize = static_cast<size_t>(std::min(elementWidth, 32000)) + 1;
    // The same sum as the length of PreviewHexDump's text: 31 bytes give 4 + 124 = 128 characters.
    if (binaryDisplay) elementSize = (elementSize + 7) / 8 + 4 * elementSize;
    std::vector<char> element(elementSize);
    int held = 0;
    bool failed = false;
    while (held < rows && !failed) {
        int more = 0;
        // A failed read leaves the loop just as the end of the data does; the ErrorPending test
        // after the loop tells them apart.
        if (!ReportDatasetError(DsReadRow(table, &more))) break;
        if (!more) break;
        for (int k = 0; k < count && !failed; ++k) {
            int status = 0, spare = 0;
            std::string text;
            const int type = types_[k];
            // A date column keeps only its day numbers, so even the preview
            // of raw fields shows it as a date (never as the day number).
            if (type == kBinary || binaryDisplay) {
                DsElementFormat format{kDsElemBytes, static_cast<int>(element.size())};
                // Raw bytes have no NUL to end them, so the count returned in spare sets the
                // length of the dump.
                if (!ReportDatasetError(DsReadElem(table, &status, k, &format, element.data(), &spare))) failed = true;
                else text = PreviewHexDump(reinterpret_cast<const unsigned char*>(element.data()), static_cast<size_t>(spare));
            } else if (((flags & kTextReadRawFields) && type != kDate) || type == kCharacter || type == kNotImported) {
                for (;;) {
                    DsElementFormat format{kDsElemText, static_cast<int>(element.size())};
                    if (!ReportDatasetError(DsReadElem(table, &status, k, &format, element.data(), &spare))) {
                        failed = true;
                        break;
                    }
                    // A cut text is read again into a buffer of twice the size, from 31 to 62 to
                    // 124 bytes and so on up to 65,536, which is AppendCell's longest text and its
                    // NUL. The larger buffer is kept for later cells.
                    if (status != kDsTextCut || element.size() >= 65536) break;
                    element.resize(std::min<size_t>(element.size() * 2, 65536));
                }
                text = element.data();
            } else {
                double value = NA;
                DsElementFormat format{type == kDate ? kDsElemDate : kDsElemNumber, 8};
                if (!ReportDatasetError(DsReadElem(table, &status, k, &format, &value, &spare))) failed = true;
                else text = type == kDate ? DateText(value) : PreviewNumberText(value);
            }
            if (failed) break;
            AppendCell(text);
            widths_[k] = std::max(widths_[k], static_cast<int>(text.size()));
        }
        if (failed) break;
        EndRow();
        ++held;
    }
    // A failure gives up the rows already held. Otherwise, of 100 undivided records with 2 header
    // lines, 98 count as rows, and never fewer than 0.
    if (failed) {
        rows_ = 0;
        state_ = kFailed;
    } else if (!ErrorPending()) {
        // With flag 1 the leading records count as the header rows.
        rows_ = (flags & kTextReadUndivided) ? std::max(0, held - headerRows_) : held;
        state_ = kReady;
    } else {
        rows_ = 0;
        state_ = kFailed;
    }
    DsCloseTable(table);
}

// Rows count from the first stored one, header rows included. The pointer leads into the buffer
// and holds until the next Read or Reset.
const char* TextReadPreview::CellText(int row, int column) {
    if (state_ != kReady || row < 0 || column < 0 || column >= columns_) return nullptr;
    if (static_cast<size_t>(row) + 1 >= rowTable_.size()) return nullptr;
    size_t position;
    int at;
    // Reading a row from left to right resumes where the last call ended; any other order walks
    // from the row's start.
    if (row == cursorRow_ && column == cursorColumn_ + 1) {
        position = cursorPosition_;
        at = cursorColumn_;
    } else {
        position = rowTable_[row];
        at = -1;
    }
    // Each step skips one record (its length and 3 bytes).
    while (at + 1 < column) {
        const size_t length = static_cast<unsigned char>(buffer_[position]) | (static_cast<unsigned char>(buffer_[position + 1]) << 8);
        position += length + 3;
        ++at;
    }
    // The walk has run past the row's end, so the row has no such cell.
    if (position >= rowTable_[row + 1]) return nullptr;
    const size_t length = static_cast<unsigned char>(buffer_[position]) | (static_cast<unsigned char>(buffer_[position + 1]) << 8);
    cursorRow_ = row;
    cursorColumn_ = column;
    // The offset of the following column's record, which only a call for that column may use.
    cursorPosition_ = position + length + 3;
    return buffer_.data() + position + 2;
}

// The longest text stored in the column, in bytes, leaving out the description row; -1 when there
// is nothing to measure.
int TextReadPreview::ColumnWidth(int column) const {
    if (state_ != kReady || column < 0 || column >= columns_) return -1;
    return widths_[column];
}

// Numbers, dates and binary columns go right. Character columns, undivided text and invalid
// requests go left.
const char* TextReadPreview::ColumnAlignment(int column) const {
    if (state_ != kReady || column < 0 || column >= columns_ || types_[column] == kCharacter ||
        (flags_ & kTextReadUndivided))
        return "L";
    return "R";
}

// Asks the dataset directly, so no Read is needed first. A failure also returns 0, and
// DefaultTable does the same.
int TextReadPreview::TableCount() {
    int n = 0;
    if (!ReportDatasetError(DsGetTableCount(dataset_, &n))) return 0;
    return n;
}

int TextReadPreview::DefaultTable() {
    int index = 0;
    if (!ReportDatasetError(DsGetDefaultTable(dataset_, &index))) return 0;
    return index;
}

bool TextReadPreview::TableInfo(int index, vstring& name, vstring& description) {
    char nameText[65] = {}, descriptionText[256] = {};
    int kind = 0;
    // On failure name and description keep their former values.
    if (!ReportDatasetError(
            DsGetTableInfo(dataset_, nameText, sizeof nameText, descriptionText, sizeof descriptionText, &kind, index)))
        return false;
    name = nameText;
    description = descriptionText;
    return true;
}
