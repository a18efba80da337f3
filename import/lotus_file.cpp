// The WKS, WK1 and WK3 records: readers of one record per call, writers of
// the header, the cells and the trailer, and the number conversions.
#include "import/lotus_file.h"

#include <bit>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "import/foreign_target.h"

namespace {

// A label's text without its alignment prefix (', ", ^ or \) and its NUL.
std::string LabelText(std::string text) {
    // The text is cut at the first NUL before the prefix goes, so 'Sales with its NUL becomes
    // Sales. The first character is dropped whatever it is; an empty text stays empty.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    if (!text.empty()) text.erase(0, 1);
    return text;
}

// True means stop reading. Running out of file counts as a normal end, so that error is cleared;
// any other error also gives true but stays pending, which is how the caller can tell the two
// apart.
bool AtEnd() {
    if (ErrorCode() != kErrorUnexpectedEnd) return ErrorPending();
    ClearError();
    return true;
}

}  // namespace

// --- WKS and WK1 -----------------------------------------------------------------

bool LotusFile::ReadAndStoreCell() {
    // Each record starts with an opcode and the length of its body, two bytes each. Every branch
    // must use up exactly that length, or the next call would take cell data for an opcode.
    const int opcode = ReadInt16();
    const int length = ReadInt16();
    if (ErrorPending()) return AtEnd();
    switch (opcode) {
    case 0x0001: return true;
    case 0x000D: {
        GetChar();
        const int column = ReadInt16();
        const int row = ReadInt16();
        // The cast restores the sign of the 16-bit value: 0xFFFF is stored as -1, not 65535.
        const int value = static_cast<int16_t>(ReadInt16());
        // The test comes before the store, so a record cut off by the end of the file leaves no
        // half-read value behind.
        if (ErrorPending()) return AtEnd();
        StoreNumber(value, SheetToPosition(row, column));
        // Seven bytes are used by now: one leading byte, two each for column and row, and two for
        // the value.
        SkipBytes(length - 7);
        break;
    }
    case 0x000E:
    case 0x0010: {
        GetChar();
        const int column = ReadInt16();
        const int row = ReadInt16();
        const double value = ReadDoubleNumber();
        if (ErrorPending()) return AtEnd();
        StoreNumber(value, SheetToPosition(row, column));
        // 13 bytes are used: 1 + 2 + 2 and the eight of the number. A formula record (0x0010)
        // carries its expression behind the value, and this skips it, so only the computed result
        // is stored.
        SkipBytes(length - 13);
        break;
    }
    case 0x000F: {
        GetChar();
        const int column = ReadInt16();
        const int row = ReadInt16();
        // The five bytes of leading byte, column and row are off the length; what remains is the
        // prefix, the text and the NUL that LabelText strips.
        const std::string text = ReadChars(length - 5);
        if (ErrorPending()) return AtEnd();
        StoreTextCell(LabelText(text), SheetToPosition(row, column));
        break;
    }
    default: SkipBytes(length); break;
    }
    return AtEnd();
}

void LotusFile::WriteHeader() {
    PutInt16(0x0000);
    PutInt16(2);
    PutInt16(0x0406);
    int firstRow, firstColumn, lastRow, lastColumn;
    WrittenBlock(&firstRow, &firstColumn, &lastRow, &lastColumn);
    // The range record follows the opening record and names the corners of the written block,
    // column before row, as in the cell records.
    PutInt16(0x0006);
    PutInt16(8);
    PutInt16(firstColumn);
    PutInt16(firstRow);
    PutInt16(lastColumn);
    PutInt16(lastRow);
}

void LotusFile::WriteNumber(double value, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    // A missing value writes no record, so its cell stays blank in the sheet. A negative row or
    // column marks a position without a cell. Both are tested before the first byte goes out, as a
    // record must be whole.
    if (IsMissing(value) || row < 0 || column < 0) return;
    PutInt16(0x000E);
    PutInt16(13);
    PutByte(0xFF);
    PutInt16(column);
    PutInt16(row);
    WriteDoubleBytes(value);
}

void LotusFile::WriteText(const std::string& text, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    if (row < 0 || column < 0) return;
    // The record length is 16 bits: a longer text is cut.
    const std::string cut = text.substr(0, 240);
    PutInt16(0x000F);
    // The 7 counts the leading byte, column, row, prefix and NUL: 1 + 2 + 2 + 1 + 1. Sales gives a
    // length of 12, and the reader takes 12 - 5 = 7 characters back.
    PutInt16(static_cast<int>(cut.size()) + 7);
    PutByte(0xFF);
    PutInt16(column);
    PutInt16(row);
    // The apostrophe is the prefix for left alignment. LabelText removes one character on reading,
    // so without it the first letter would be lost.
    PutByte('\'');
    PutBytes(cut.data(), cut.size());
    PutByte(0);
}

void LotusFile::WriteTrailer() {
    // An end record with an empty body; ReadAndStoreCell returns true on its opcode.
    PutInt16(0x0001);
    PutInt16(0);
}

// --- WK3 -------------------------------------------------------------------------

bool Lotus3File::ReadAndStoreCell() {
    const int opcode = ReadInt16();
    const int length = ReadInt16();
    if (ErrorPending()) return AtEnd();
    if (opcode == 0x0001) return true;
    // The four cell records have neighbouring opcodes and share one address of four bytes: two for
    // the row, one for the sheet, one for the column. Other records are skipped whole.
    if (opcode < 0x0016 || opcode > 0x0019) {
        SkipBytes(length);
        return AtEnd();
    }
    const int row = ReadInt16();
    GetChar();  // the sheet: cells of every sheet land on the same positions
    const int column = GetChar();
    if (ErrorPending()) return AtEnd();
    const CellPosition position = SheetToPosition(row, column);
    switch (opcode) {
    case 0x0016: {
        const std::string text = ReadChars(length - 4);
        if (ErrorPending()) return AtEnd();
        StoreTextCell(LabelText(text), position);
        break;
    }
    case 0x0017:
    case 0x0019: {
        unsigned char bytes[10];
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(GetChar());
        if (ErrorPending()) return AtEnd();
        // Both patterns have an exponent field of all ones, the x87 form of infinities and NaNs.
        // They are stored as NA and do not reach the conversion.
        const bool special = (bytes[7] == 0xE0 && bytes[8] == 0xFF && bytes[9] == 0xFF) ||
                             (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 && bytes[4] == 0 &&
                              bytes[5] == 0 && bytes[6] == 0 && bytes[8] == 0xFF && (bytes[9] == 0xFF || bytes[9] == 0x7F));
        StoreNumber(special ? NA : LimitNumber(ExtendedToDouble(bytes)), position);
        // The address takes four bytes and the number ten; what a formula record holds beyond
        // these 14 is skipped.
        SkipBytes(length - 14);
        break;
    }
    case 0x0018: {
        const int word = ReadInt16();
        if (ErrorPending()) return AtEnd();
        StoreNumber(DecodeLotusSmallNumber(static_cast<uint16_t>(word)), position);
        SkipBytes(length - 6);
        break;
    }
    default: break;
    }
    return AtEnd();
}

void Lotus3File::WriteHeader() {
    // The BOF's extent: the start cell, and from it the target's columns
    // and the span of the sample (or the matrix rows) along the other way.
    const FFsample* range = Sample();
    // With a sample the span is last minus first, gaps included: observations 11 to 20 give 9. A
    // pool, or a target without a sample, gives its number of data rows instead.
    const int span = range && !Options().TargetIsPool() ? range->last - range->first : Target().DataRows(*this);
    const int firstRow = startRow_, firstColumn = startColumn_;
    const int lastRow = startRow_ + (Options().byObservation ? span : Columns());
    const int lastColumn = startColumn_ + (Options().byObservation ? Columns() : span);
    PutInt16(0x0000);
    // The body is 26 bytes: 12 from the version word to the last column, then 14 for the seven
    // words of kWords. A change to that table must change this length too.
    PutInt16(26);
    PutInt16(0x1000);
    PutInt16(4);
    PutInt16(firstRow);
    PutByte(0);
    PutByte(firstColumn);
    PutInt16(lastRow);
    PutByte(0);
    PutByte(lastColumn);
    static const int kWords[] = {1, 0, 0x0201, 0, 0, 0, 0};
    for (int word : kWords) PutInt16(word);
    static const int kSettings[] = {0x0101, 1,      0x0000, 0x1408, 0x0448, 4,      0xCF56,
                                    8,      0xFBF2, 0x001D, 0xCF56, 2,      0x0A68, 0x00FC};
    PutInt16(0x0004);
    // The 28 is the size of the 14 words of kSettings at two bytes each.
    PutInt16(28);
    for (int word : kSettings) PutInt16(word);
}

void Lotus3File::WriteNumber(double value, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    if (IsMissing(value) || row < 0 || column < 0) return;
    unsigned char bytes[10];
    DoubleToExtended(value, bytes);
    PutInt16(0x0017);
    PutInt16(14);
    PutInt16(row);
    PutByte(0);
    // The column has a single byte in this format, so it can hold 0 to 255.
    PutByte(column);
    PutBytes(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void Lotus3File::WriteText(const std::string& text, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    if (row < 0 || column < 0) return;
    const std::string cut = text.substr(0, 240);
    PutInt16(0x0016);
    // The 6 counts row, sheet, column, prefix and NUL: 2 + 1 + 1 + 1 + 1. Sales gives 11.
    PutInt16(static_cast<int>(cut.size()) + 6);
    PutInt16(row);
    PutByte(0);
    PutByte(column);
    PutByte('\'');
    PutBytes(cut.data(), cut.size());
    PutByte(0);
}

void Lotus3File::WriteTrailer() {
    PutInt16(0x0001);
    PutInt16(0);
}

// --- numbers ---------------------------------------------------------------------

double ExtendedToDouble(const unsigned char bytes[10]) {
    uint64_t significand = 0;
    for (int k = 7; k >= 0; --k) significand = (significand << 8) | bytes[k];
    const unsigned exponentWord = bytes[8] | (bytes[9] << 8);
    const uint64_t sign = static_cast<uint64_t>(exponentWord >> 15) << 63;
    const unsigned e = exponentWord & 0x7FFF;
    // The shift by 11 drops the low bits and the mask removes the explicit integer bit, which a
    // double only implies. For 1.0 the significand is 0x80 in byte 7 and zeros below, so the
    // fraction is 0.
    const uint64_t fraction = (significand >> 11) & ((uint64_t{1} << 52) - 1);
    uint64_t bits;
    // The biases differ by 16383 - 1023 = 0x3C00, so 0x3FFF becomes 0x3FF for 1.0. Exponents above
    // 0x43FE do not fit a double and give an infinity with the sign kept; those below 0x3C00 give
    // a zero without a sign.
    if (e == 0x7FFF) bits = sign | (uint64_t{0x7FF} << 52) | fraction;
    else if (e > 0x43FE) bits = sign | (uint64_t{0x7FF} << 52);
    else if (e < 0x3C00 || (e == 0 && significand == 0)) bits = 0;
    else bits = sign | (static_cast<uint64_t>(e - 0x3C00) << 52) | fraction;
    return std::bit_cast<double>(bits);
}

void DoubleToExtended(double value, unsigned char bytes[10]) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const unsigned sign = static_cast<unsigned>(bits >> 63);
    const unsigned e = static_cast<unsigned>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    uint64_t significand = 0;
    unsigned exponent = 0;
    // Zero is the one value here without an integer bit, so it cannot take the general road, which
    // sets that bit.
    if (e == 0 && fraction == 0) {
        significand = 0;
        exponent = 0;
    } else {
        exponent = e == 0x7FF ? 0x7FFF : e + 0x3C00;
        // The integer bit is made explicit and the 52 fraction bits move up below it. For -2.0 the
        // significand is 0x8000000000000000 and the exponent 0x400 + 0x3C00 = 0x4000, which with
        // the sign makes the word 0xC000.
        significand = (uint64_t{1} << 63) | (fraction << 11);
    }
    // Shifting the bytes out one by one puts the lowest first whatever the byte order of the
    // machine.
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<unsigned char>((significand >> (8 * k)) & 0xFF);
    const unsigned word = (sign << 15) | exponent;
    bytes[8] = static_cast<unsigned char>(word & 0xFF);
    bytes[9] = static_cast<unsigned char>(word >> 8);
}

double DecodeLotusSmallNumber(uint16_t word) {
    const int16_t w = static_cast<int16_t>(word);
    // The signed type makes the shifts keep the sign: 0xFFFE gives -1. An odd word such as 0x018D
    // has 24 in its upper 12 bits and 6 in bits 1-3, so it gives 24 * 0.0625 = 1.5.
    if ((w & 1) == 0) return w >> 1;
    static const double kFactors[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
    return (w >> 4) * kFactors[(w >> 1) & 7];
}
