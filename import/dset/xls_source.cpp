// ".xls" files as grids of cells, read by our own BIFF reader: the
// workbook stream of an OLE compound file (BIFF5 and BIFF8, through
// Excel5's stream reader) or a plain worksheet stream (BIFF2 to BIFF4, as
// WRITE writes them); the sheet list, the shared strings across their
// CONTINUE records, the number formats that mark dates and the cell
// records. Every length and offset is checked against the stream before it
// is used, so a damaged file is an error or fewer cells, never a read past
// the bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include "core/text/current_error.h"
#include "import/dset/dset_dates.h"
#include "import/dset/dset_internal.h"
#include "import/excel5_file.h"
#include "platform/text_encoding.h"

namespace dset {
namespace {

// A sheet's cells past these are refused: the format's own limits.
constexpr size_t kMaxXlsRows = 65536;
constexpr size_t kMaxXlsColumns = 256;
// Serials of dates run from 0 to 31 December 9999; others stay numbers.
constexpr double kLastSerial = 2958466;

uint16_t Word(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t DoubleWord(const unsigned char* p) { return static_cast<uint32_t>(Word(p)) | static_cast<uint32_t>(Word(p + 2)) << 16; }

double DoubleAt(const unsigned char* p) {
    uint64_t bits = 0;
    for (int k = 7; k >= 0; --k) bits = bits << 8 | p[k];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The value of an RK word: a 30-bit integer or the upper half of a double,
// divided by 100 when bit 0 is set.
double RkValue(uint32_t word) {
    double value;
    if (word & 2) {
        value = static_cast<double>(static_cast<int32_t>(word) >> 2);
    } else {
        const uint64_t bits = static_cast<uint64_t>(word & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return word & 1 ? value / 100 : value;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 code units as UTF-8; a surrogate without its pair is U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint16_t>& units) {
    std::string out;
    for (size_t k = 0; k < units.size(); ++k) {
        const uint32_t unit = units[k];
        if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < units.size() && units[k + 1] >= 0xDC00 && units[k + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[k + 1] - 0xDC00));
            ++k;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// One record of the stream: its type and its bytes.
struct Record {
    uint16_t type = 0;
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;  // of its header in the stream
};

// The records of a BIFF stream in order; Next is false at the stream's end
// or at a record whose length runs past it.
class RecordReader {
public:
    RecordReader(const std::vector<unsigned char>& stream, size_t at) : stream_(stream), at_(at) {}
    bool Next(Record& record) {
        if (at_ > stream_.size() || stream_.size() - at_ < 4) return false;
        const unsigned char* head = stream_.data() + at_;
        const size_t size = Word(head + 2);
        if (stream_.size() - at_ - 4 < size) return false;
        record.type = Word(head);
        record.data = head + 4;
        record.size = size;
        record.offset = at_;
        at_ += 4 + size;
        return true;
    }
    // The type of the record that follows, 0 at the end.
    uint16_t PeekType() const {
        if (at_ > stream_.size() || stream_.size() - at_ < 4) return 0;
        return Word(stream_.data() + at_);
    }

private:
    const std::vector<unsigned char>& stream_;
    size_t at_;
};

// A record and the CONTINUE records after it read as one run of bytes,
// with what BIFF8 strings need at a seam: the characters of a string
// continued in the next record start there with a new flags byte.
class ContinuedBytes {
public:
    ContinuedBytes(const Record& first, RecordReader& records) : records_(records) { parts_.push_back(first); }

    bool AtEnd() { return !Ensure(); }
    bool Byte(unsigned* out) {
        if (!Ensure()) return false;
        *out = parts_[part_].data[at_++];
        return true;
    }
    bool Word16(unsigned* out) {
        unsigned low = 0, high = 0;
        if (!Byte(&low) || !Byte(&high)) return false;
        *out = low | high << 8;
        return true;
    }
    bool Word32(uint32_t* out) {
        unsigned low = 0, high = 0;
        if (!Word16(&low) || !Word16(&high)) return false;
        *out = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
        return true;
    }
    bool Skip(uint64_t n) {
        while (n > 0) {
            if (!Ensure()) return false;
            const size_t step = static_cast<size_t>(std::min<uint64_t>(n, parts_[part_].size - at_));
            at_ += step;
            n -= step;
        }
        return true;
    }
    // A BIFF8 unicode string: a 16-bit count, a flags byte, the rich-text
    // and phonetic sizes when flagged, the characters, then the rich-text
    // runs and phonetic data, which are skipped.
    bool UnicodeString(std::string* out) {
        unsigned count = 0, flags = 0;
        if (!Word16(&count)) return false;
        if (!Byte(&flags)) return false;
        unsigned runs = 0;
        uint32_t extension = 0;
        if ((flags & 8) && !Word16(&runs)) return false;
        if ((flags & 4) && !Word32(&extension)) return false;
        std::vector<uint16_t> units;
        units.reserve(std::min<unsigned>(count, 4096));
        bool wide = flags & 1;
        for (unsigned k = 0; k < count; ++k) {
            if (at_ >= parts_[part_].size) {
                // The characters go on in the next record, whose first byte
                // says their width there.
                if (!NextPart()) return false;
                unsigned again = 0;
                if (!Byte(&again)) return false;
                wide = again & 1;
            }
            unsigned unit = 0;
            if (wide ? !Word16(&unit) : !Byte(&unit)) return false;
            units.push_back(static_cast<uint16_t>(unit));
        }
        *out = Utf16ToUtf8(units);
        return Skip(4ull * runs + extension);
    }

private:
    // True when a byte is there, moving to the next CONTINUE record when
    // this one is used up.
    bool Ensure() {
        while (at_ >= parts_[part_].size)
            if (!NextPart()) return false;
        return true;
    }
    bool NextPart() {
        if (part_ + 1 < parts_.size()) {
            ++part_;
            at_ = 0;
            return true;
        }
        if (records_.PeekType() != 0x003C) return false;
        Record next;
        if (!records_.Next(next)) return false;
        parts_.push_back(next);
        ++part_;
        at_ = 0;
        return true;
    }

    RecordReader& records_;
    std::vector<Record> parts_;
    size_t part_ = 0;
    size_t at_ = 0;
};


// What the globals of a workbook (or the head of a worksheet stream) say.
struct Globals {
    int version = 0;  // 2 to 5, or 8
    bool date1904 = false;
    struct Sheet {
        std::string name;
        size_t offset = 0;
    };
    std::vector<Sheet> sheets;
    std::vector<std::string> strings;
    std::map<int, std::string> formats;  // by format index
    std::vector<int> xfFormats;          // format index of each XF
    int formatCount = 0;                 // FORMAT records seen (their index in BIFF2 to BIFF4)
};

int VersionOfBof(uint16_t type, const Record& record) {
    switch (type) {
        case 0x0009: return 2;
        case 0x0209: return 3;
        case 0x0409: return 4;
        case 0x0809: return record.size >= 2 && Word(record.data) == 0x0600 ? 8 : 5;
        default: return 0;
    }
}

bool IsBof(uint16_t type) { return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809; }

// An 8-bit text of the workbook's code page as UTF-8 (taken as Windows-1252,
// the code page of nearly every such file).
std::string EightBitText(const unsigned char* p, size_t n) {
    return platform::Windows1252ToUtf8(std::string(reinterpret_cast<const char*>(p), n));
}

// A FORMAT record's code (its index is set by the caller's count in
// BIFF2 to BIFF4, and read here in BIFF5 and BIFF8).
void ReadFormat(const Record& record, RecordReader& records, Globals& globals) {
    int index = globals.formatCount++;
    std::string code;
    if (record.type == 0x001E) {
        // BIFF2 and BIFF3: a length byte and the characters.
        if (record.size < 1) return;
        const size_t n = std::min<size_t>(record.data[0], record.size - 1);
        code = EightBitText(record.data + 1, n);
    } else if (globals.version == 4) {
        if (record.size < 3) return;
        const size_t n = std::min<size_t>(record.data[2], record.size - 3);
        code = EightBitText(record.data + 3, n);
    } else if (globals.version == 5) {
        if (record.size < 3) return;
        index = Word(record.data);
        const size_t n = std::min<size_t>(record.data[2], record.size - 3);
        code = EightBitText(record.data + 3, n);
    } else {
        if (record.size < 2) return;
        index = Word(record.data);
        Record rest = record;
        rest.data += 2;
        rest.size -= 2;
        ContinuedBytes bytes(rest, records);
        if (!bytes.UnicodeString(&code)) return;
    }
    globals.formats[index] = code;
}

// An XF record's number format index.
void ReadXf(const Record& record, Globals& globals) {
    int format = 0;
    switch (record.type) {
        case 0x0043:  // BIFF2: font, unused, the format in the low six bits
            if (record.size < 3) return;
            format = record.data[2] & 0x3F;
            break;
        case 0x0243:  // BIFF3 and BIFF4: font, format
        case 0x0443:
            if (record.size < 2) return;
            format = record.data[1];
            break;
        default:  // BIFF5 and BIFF8: a 16-bit font, a 16-bit format
            if (record.size < 4) return;
            format = Word(record.data + 2);
            break;
    }
    globals.xfFormats.push_back(format);
}

// The shared-string table: its strings in order, as many as its records
// hold (a damaged count does not reserve memory).
void ReadSharedStrings(const Record& record, RecordReader& records, Globals& globals) {
    ContinuedBytes bytes(record, records);
    uint32_t total = 0, unique = 0;
    if (!bytes.Word32(&total) || !bytes.Word32(&unique)) return;
    for (uint32_t k = 0; k < unique && !bytes.AtEnd(); ++k) {
        std::string text;
        if (!bytes.UnicodeString(&text)) return;
        globals.strings.push_back(std::move(text));
    }
}

// A BOUNDSHEET record: the sheet's name and where its BOF stands.
void ReadBoundSheet(const Record& record, Globals& globals) {
    if (record.size < 7) return;
    const size_t offset = DoubleWord(record.data);
    const unsigned kind = record.data[5];
    // Worksheets only: charts, macro sheets and modules hold no cells.
    if (kind != 0) return;
    std::string name;
    if (globals.version == 8) {
        if (record.size < 8) return;
        const size_t count = record.data[6];
        const bool wide = record.data[7] & 1;
        const size_t available = (record.size - 8) / (wide ? 2 : 1);
        std::vector<uint16_t> units;
        for (size_t k = 0; k < std::min(count, available); ++k)
            units.push_back(wide ? Word(record.data + 8 + 2 * k) : record.data[8 + k]);
        name = Utf16ToUtf8(units);
    } else {
        const size_t n = std::min<size_t>(record.data[6], record.size - 7);
        name = EightBitText(record.data + 7, n);
    }
    globals.sheets.push_back({name, offset});
}

// The whole stream, or an error naming the file.
int ReadStream(const std::string& path, std::vector<unsigned char>& stream) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(kDsCannotOpen, "Unable to open '" + path + "'");
    unsigned char signature[8] = {};
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::memcmp(signature, kCompound, 8) == 0) {
        in.close();
        const int pending = ErrorCode();
        if (!ReadWorkbookStream(path, &stream)) {
            if (!pending) ClearError();
            return Fail(kDsReadFailed, "Unable to read '" + path + "' as an Excel 97-2003 file");
        }
        if (stream.empty()) return Fail(kDsReadFailed, "'" + path + "' holds no workbook");
        return Ok();
    }
    // A worksheet stream of its own (BIFF2 to BIFF4).
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return Fail(kDsReadFailed, "Unable to read '" + path + "'");
    in.seekg(0);
    stream.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(stream.data()), size))
        return Fail(kDsReadFailed, "Unable to read '" + path + "'");
    return Ok();
}

// A stream whose records run out before the EOF that ends their part: a
// record's length that is off would otherwise drop the cells after it
// without a word.
int Damaged(const std::string& path) {
    return Fail(kDsReadFailed, "Unable to read '" + path + "': its records end before their sheet does");
}

// Reads the globals: the workbook's up to their EOF, or the head of a
// worksheet stream (which is its own one sheet).
int ReadGlobals(const std::string& path, const std::vector<unsigned char>& stream, Globals& globals) {
    RecordReader records(stream, 0);
    Record record;
    if (!records.Next(record) || !IsBof(record.type))
        return Fail(kDsReadFailed, "Unable to read '" + path + "' as an Excel 97-2003 file");
    globals.version = VersionOfBof(record.type, record);
    const bool workbook = record.type == 0x0809 && record.size >= 4 && Word(record.data + 2) == 0x0005;
    if (!workbook) {
        // The cells follow the formats in the same stream: read them all
        // from its start.
        globals.sheets.push_back({"Sheet1", 0});
    }
    int nested = 0;  // substreams (charts) inside a worksheet stream
    while (records.Next(record)) {
        if (nested > 0) {
            if (IsBof(record.type)) ++nested;
            else if (record.type == 0x000A) --nested;
            continue;
        }
        switch (record.type) {
            // A worksheet stream's formats stand before its cells: its EOF,
            // or the workbook's, ends the globals.
            case 0x000A: return Ok();
            // The workbook's sheets follow the EOF of its globals: a BOF
            // before it means that EOF is missing.
            case 0x0009:
            case 0x0209:
            case 0x0409:
            case 0x0809:
                if (workbook) return Damaged(path);
                ++nested;
                break;
            case 0x0022: globals.date1904 = record.size >= 2 && Word(record.data) == 1; break;
            case 0x0085: if (workbook) ReadBoundSheet(record, globals); break;
            case 0x00FC: if (workbook) ReadSharedStrings(record, records, globals); break;
            case 0x001E:
            case 0x041E: ReadFormat(record, records, globals); break;
            case 0x0043:
            case 0x0243:
            case 0x0443:
            case 0x00E0: ReadXf(record, globals); break;
            default: break;
        }
    }
    return Damaged(path);
}

bool IsDateFormat(const Globals& globals, int format) {
    const auto found = globals.formats.find(format);
    if (found != globals.formats.end()) return NumberFormatShowsDate(found->second);
    // The built-in date and time formats need no FORMAT record in BIFF5
    // and BIFF8.
    return globals.version >= 5 && ((format >= 14 && format <= 22) || (format >= 45 && format <= 47));
}

// The sheet's cells as a grid; cells past the format's limits are refused.
class SheetCells {
public:
    SheetCells(const Globals& globals, Grid& grid) : globals_(globals), grid_(grid) {}

    void Number(unsigned row, unsigned column, int xf, double value) {
        // No sheet holds an infinity or a NaN: such bytes are no value.
        if (!std::isfinite(value)) return;
        Cell cell;
        cell.empty = false;
        cell.numeric = true;
        cell.value = value;
        if (xf >= 0 && static_cast<size_t>(xf) < globals_.xfFormats.size() &&
            IsDateFormat(globals_, globals_.xfFormats[static_cast<size_t>(xf)]) && value >= 0 && value < kLastSerial) {
            // Serial days from 30 December 1899, or from 1 January 1904.
            cell.date = true;
            cell.value = kDay1899 + (globals_.date1904 ? 1462 : 0) + value;
            cell.text = IsoTextFromDay(cell.value);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", value);
            cell.text = text;
        }
        Put(row, column, std::move(cell));
    }
    void Text(unsigned row, unsigned column, std::string text) {
        Cell cell;
        cell.empty = text.empty();
        cell.text = std::move(text);
        Put(row, column, std::move(cell));
    }

private:
    void Put(unsigned row, unsigned column, Cell cell) {
        if (row >= kMaxXlsRows || column >= kMaxXlsColumns) return;
        if (grid_.size() <= row) grid_.resize(row + 1);
        if (grid_[row].size() <= column) grid_[row].resize(column + 1);
        grid_[row][column] = std::move(cell);
    }

    const Globals& globals_;
    Grid& grid_;
};

// A BIFF3 to BIFF5 LABEL, RSTRING or STRING text: a 16-bit count and the
// bytes.
std::string LabelText(const unsigned char* p, size_t size) {
    if (size < 2) return std::string();
    return EightBitText(p + 2, std::min<size_t>(Word(p), size - 2));
}

// The text of a STRING record after a formula.
std::string FormulaString(const Globals& globals, const Record& record, RecordReader& records) {
    if (globals.version == 8) {
        ContinuedBytes bytes(record, records);
        std::string text;
        return bytes.UnicodeString(&text) ? text : std::string();
    }
    if (record.type == 0x0007 || globals.version == 2) {
        if (record.size < 1) return std::string();
        return EightBitText(record.data + 1, std::min<size_t>(record.data[0], record.size - 1));
    }
    return LabelText(record.data, record.size);
}

// A formula's cached result: a number, a Boolean, a text in the STRING
// record that follows, or nothing (an error or an empty text).
void FormulaCell(const Globals& globals, const Record& record, size_t valueAt, int xf, RecordReader& records,
                 SheetCells& cells) {
    if (record.size < valueAt + 8) return;
    const unsigned row = Word(record.data), column = Word(record.data + 2);
    const unsigned char* value = record.data + valueAt;
    if (Word(value + 6) != 0xFFFF) {
        cells.Number(row, column, xf, DoubleAt(value));
        return;
    }
    switch (value[0]) {
        case 0: {
            // The text stands in the STRING record that follows (after any
            // shared or array formula records).
            Record next;
            while (records.PeekType() == 0x04BC || records.PeekType() == 0x0221 || records.PeekType() == 0x0236)
                if (!records.Next(next)) return;
            const uint16_t type = records.PeekType();
            if ((type == 0x0207 || type == 0x0007) && records.Next(next))
                cells.Text(row, column, FormulaString(globals, next, records));
            break;
        }
        case 1: cells.Number(row, column, -1, value[2] ? 1 : 0); break;
        default: break;
    }
}

// The cell records of the sheet whose BOF stands at offset, to its EOF;
// false when the records end before it.
bool ReadSheet(const Globals& globals, const std::vector<unsigned char>& stream, size_t offset, Grid& grid) {
    RecordReader records(stream, offset);
    SheetCells cells(globals, grid);
    Record record;
    int depth = 0;  // BOFs open: 1 inside the sheet, more inside an embedded chart
    while (records.Next(record)) {
        if (IsBof(record.type)) {
            ++depth;
            continue;
        }
        if (record.type == 0x000A) {
            if (--depth <= 0) return true;
            continue;
        }
        if (depth != 1) continue;
        const unsigned char* p = record.data;
        const size_t n = record.size;
        switch (record.type) {
            case 0x0002:  // BIFF2 INTEGER
                if (n >= 9) cells.Number(Word(p), Word(p + 2), p[4] & 0x3F, Word(p + 7));
                break;
            case 0x0003:  // BIFF2 NUMBER
                if (n >= 15) cells.Number(Word(p), Word(p + 2), p[4] & 0x3F, DoubleAt(p + 7));
                break;
            case 0x0004:  // BIFF2 LABEL
                if (n >= 8) cells.Text(Word(p), Word(p + 2), EightBitText(p + 8, std::min<size_t>(p[7], n - 8)));
                break;
            case 0x0005:  // BIFF2 BOOLERR
                if (n >= 9 && p[8] == 0) cells.Number(Word(p), Word(p + 2), -1, p[7] ? 1 : 0);
                break;
            case 0x0006:
                if (globals.version == 2) FormulaCell(globals, record, 7, p[4] & 0x3F, records, cells);
                else if (n >= 6) FormulaCell(globals, record, 6, Word(p + 4), records, cells);
                break;
            case 0x0206:
            case 0x0406:
                if (n >= 6) FormulaCell(globals, record, 6, Word(p + 4), records, cells);
                break;
            case 0x0203:  // NUMBER
                if (n >= 14) cells.Number(Word(p), Word(p + 2), Word(p + 4), DoubleAt(p + 6));
                break;
            case 0x027E:  // RK
                if (n >= 10) cells.Number(Word(p), Word(p + 2), Word(p + 4), RkValue(DoubleWord(p + 6)));
                break;
            case 0x00BD:  // MULRK: a row, the first column, xf and RK pairs, the last column
                if (n >= 6) {
                    const unsigned row = Word(p), first = Word(p + 2);
                    const size_t pairs = (n - 6) / 6;
                    for (size_t k = 0; k < pairs; ++k)
                        cells.Number(row, first + static_cast<unsigned>(k), Word(p + 4 + 6 * k),
                                     RkValue(DoubleWord(p + 6 + 6 * k)));
                }
                break;
            case 0x0204:  // LABEL
            case 0x00D6:  // RSTRING
                if (n < 6) break;
                if (globals.version == 8) {
                    Record text = record;
                    text.data += 6;
                    text.size -= 6;
                    ContinuedBytes bytes(text, records);
                    std::string value;
                    if (bytes.UnicodeString(&value)) cells.Text(Word(p), Word(p + 2), std::move(value));
                } else {
                    cells.Text(Word(p), Word(p + 2), LabelText(p + 6, n - 6));
                }
                break;
            case 0x00FD:  // LABELSST
                if (n >= 10) {
                    const uint32_t index = DoubleWord(p + 6);
                    if (index < globals.strings.size()) cells.Text(Word(p), Word(p + 2), globals.strings[index]);
                }
                break;
            case 0x0205:  // BOOLERR: a Boolean, or an error that reads as no value
                if (n >= 8 && p[7] == 0) cells.Number(Word(p), Word(p + 2), -1, p[6] ? 1 : 0);
                break;
            default: break;
        }
    }
    return false;
}

int ReadWorkbook(const std::string& path, std::vector<unsigned char>& stream, Globals& globals) {
    if (int status = ReadStream(path, stream)) return status;
    return ReadGlobals(path, stream, globals);
}

}  // namespace

bool NumberFormatShowsDate(const std::string& code) {
    bool quoted = false;
    int bracket = 0;
    for (size_t k = 0; k < code.size(); ++k) {
        const char c = code[k];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[') ++bracket;
        else if (c == ']' && bracket > 0) --bracket;
        else if (bracket > 0) continue;
        else if (c == '\\' || c == '_' || c == '*') ++k;
        else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
    }
    return false;
}

int XlsSheetNames(const std::string& path, std::vector<std::string>& names) {
    std::vector<unsigned char> stream;
    Globals globals;
    if (int status = ReadWorkbook(path, stream, globals)) return status;
    for (const Globals::Sheet& sheet : globals.sheets) names.push_back(sheet.name);
    return Ok();
}

int XlsGrid(const std::string& path, int sheet, Grid& grid) {
    std::vector<unsigned char> stream;
    Globals globals;
    if (int status = ReadWorkbook(path, stream, globals)) return status;
    if (sheet < 0 || static_cast<size_t>(sheet) >= globals.sheets.size()) return Fail(kDsNoSuchTable, "No such sheet");
    const Globals::Sheet& chosen = globals.sheets[static_cast<size_t>(sheet)];
    // A workbook's sheet starts at its own BOF.
    RecordReader head(stream, chosen.offset);
    Record bof;
    if (!head.Next(bof) || !IsBof(bof.type))
        return Fail(kDsReadFailed, "Sheet '" + chosen.name + "' of '" + path + "' cannot be read");
    // Rows stay as long as their last cell: a short row reads as empty
    // cells to the right, and one far cell costs no square of cells.
    if (!ReadSheet(globals, stream, chosen.offset, grid)) {
        grid.clear();
        return Damaged(path);
    }
    return Ok();
}

}  // namespace dset
