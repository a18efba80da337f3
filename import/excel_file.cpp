// The BIFF worksheet record reader, the BIFF2 writer with its fixed header
// records, RK values and the serial numbers of written dates.
#include "import/excel_file.h"

#include <bit>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample.h"
#include "import/foreign_target.h"
#include "workfile/pages/workfile.h"

namespace {

// The number formats of a written sheet, index 0 to 25.
const char* const kFormats[26] = {
    "General", "0", "0.00", "#,##0", "#,##0.00",
    "\"$\"#,##0_);\\(\"$\"#,##0\\)", "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
    "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
    "0%", "0.00%", "0.00E+00", "m/d/yy", "d\\-mmm\\-yy", "d\\-mmm", "mmm\\-yy", "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM", "h:mm", "h:mm:ss", "m/d/yy\\ h:mm", "m/d", "mm/dd/yy", "##0.0E+0", "mm:ss", "@",
};

// Days from 1 January 1900 (day 0) to the civil date.
long long DaysSince1900(int year, int month, int day) {
    // The days-from-civil count of the proleptic Gregorian calendar.
    const int y = month <= 2 ? year - 1 : year;
    // Floors the division for negative years too. The year was moved to begin in March, which puts
    // a leap day at its end.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: March counts as month 0 and January as 10, so 1 January gives (153 * 10
    // + 2) / 5 = 306.
    const unsigned doy = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // There are 146,097 days in 400 years, and 719,468 from 1 March of year 0 to 1970-01-01. For
    // 1900-01-01 the era is 4 and doe 109,513, which gives -25,567 and so day 0 in the end.
    const long long fromEpoch = era * 146097 + static_cast<long long>(doe) - 719468;
    return fromEpoch + 25567;  // 1970-01-01 is 25,567 days after 1900-01-01
}

bool AtEnd() { return ErrorPending(); }

}  // namespace

// Bit 1 selects a signed 30-bit integer, otherwise the word is the top half of a double whose
// other bits are zero; bit 0 divides by 100. The word 49383 is 12345 * 4 + 3 and gives 123.45,
// while 0x3FF00000 gives 1.
double DecodeRkValue(uint32_t word) {
    double value;
    if (word & 2) value = static_cast<double>(static_cast<int32_t>(word) >> 2);
    else value = std::bit_cast<double>(static_cast<uint64_t>(word & 0xFFFFFFFCu) << 32);
    if (word & 1) value *= 0.01;
    return value;
}

// The second part is the period within the year, or the month for weekly and daily data, whose day
// is used as it is whatever lastDay says. An unknown frequency sets an error and gives NA, so
// callers check for the error.
double ExcelDateSerial(int frequency, const int parts[3], bool lastDay) {
    int year = parts[0], month = 1, day = 1;
    switch (frequency) {
    case kFrequencyAnnual: break;
    case kFrequencySemiannual: month = parts[1] <= 1 ? 1 : 7; break;
    // The quarter's first month: quarter 3 gives 3 * 2 + 1 = 7.
    case kFrequencyQuarterly: month = 3 * (parts[1] - 1) + 1; break;
    case kFrequencyMonthly: month = parts[1]; break;
    case kFrequencyWeekly:
    case kFrequencyDaily5:
    case kFrequencyDaily7:
        month = parts[1];
        day = parts[2];
        break;
    default: SetError(kErrorInvalidFrequency); return NA;
    }
    long long d = DaysSince1900(year, month, day);
    const bool daily = frequency == kFrequencyWeekly || frequency == kFrequencyDaily5 || frequency == kFrequencyDaily7;
    if (lastDay && !daily) {
        // The day before the next period begins.
        int nextYear = year, nextMonth = month;
        switch (frequency) {
        case kFrequencyAnnual: ++nextYear; break;
        case kFrequencySemiannual: nextMonth += 6; break;
        case kFrequencyQuarterly: nextMonth += 3; break;
        default: nextMonth += 1; break;
        }
        // The month is at most 13 for a valid period, so one step back is enough. December 2024
        // becomes January 2025, and the day before its first is 31 December 2024.
        if (nextMonth > 12) {
            nextMonth -= 12;
            ++nextYear;
        }
        d = DaysSince1900(nextYear, nextMonth, 1) - 1;
    }
    // The 1900 date system counts a 29 February 1900.
    if (d >= 59) ++d;
    return static_cast<double>(d + 1);
}

// Handles one record and returns true when the sheet is finished, by its EOF or by an error.
// Records that hold no cell return false, so a false result does not mean that a value was stored.
bool ExcelFile::ReadAndStoreCell() {
    const int type = ReadInt16();
    const int length = ReadInt16();
    if (ErrorPending()) {
        // A stream without EOF ends the READ with "Unexpected end of file".
        nesting_ = 0;
        return true;
    }
    if (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809) {
        if (type == 0x0809) biff5_ = true;
        ReadInt16();
        const int substream = ReadInt16();
        // A substream that is not a worksheet (a chart, a module) is
        // skipped to its EOF.
        if (substream != 0x0010) ++nesting_;
        SkipBytes(length - 4);
        return AtEnd();
    }
    if (nesting_ > 0) {
        if (type == 0x000A) --nesting_;
        SkipBytes(length);
        return AtEnd();
    }
    switch (type) {
    case 0x000A: return true;
    case 0x0002: {
        const int row = ReadInt16();
        const int column = ReadInt16();
        SkipBytes(3);
        // The mask keeps the value in 0 to 65535: the word 0xFFFF is stored as 65535, not -1.
        const int value = ReadInt16() & 0xFFFF;
        if (ErrorPending()) return true;
        StoreNumber(value, SheetToPosition(row, column));
        SkipBytes(length - 9);
        break;
    }
    case 0x0003:
    case 0x0006: ReadNumberRecord(length); break;
    case 0x0004:
    case 0x0204: {
        const int row = ReadInt16();
        const int column = ReadInt16();
        const std::string text = ReadLabelText(length);
        if (ErrorPending()) return true;
        StoreTextCell(text, SheetToPosition(row, column));
        break;
    }
    case 0x0203:
    case 0x0206:
    case 0x0406: {
        const int row = ReadInt16();
        const int column = ReadInt16();
        ReadInt16();
        // Formula records of these types share the layout of the number record up to the value: 2
        // + 2 + 2 + 8 = 14 bytes, and the rest, such as the formula itself, is skipped.
        const double value = ReadDoubleNumber();
        if (ErrorPending()) return true;
        StoreNumber(value, SheetToPosition(row, column));
        SkipBytes(length - 14);
        break;
    }
    case 0x027E: {
        const int row = ReadInt16();
        const int column = ReadInt16();
        ReadInt16();
        const uint32_t word = static_cast<uint32_t>(ReadInt32());
        if (ErrorPending()) return true;
        StoreNumber(DecodeRkValue(word), SheetToPosition(row, column));
        SkipBytes(length - 10);
        break;
    }
    case 0x00BD: {
        const int row = ReadInt16();
        const int first = ReadInt16();
        // Row, first column and last column take 6 bytes, and each cell takes 6 more, a format
        // index and an RK word. A length of 24 gives (24 - 6) / 6 = 3 cells in neighbouring
        // columns.
        const int pairs = (length - 6) / 6;
        for (int i = 0; i < pairs && !ErrorPending(); ++i) {
            ReadInt16();
            const uint32_t word = static_cast<uint32_t>(ReadInt32());
            if (ErrorPending()) break;
            StoreNumber(DecodeRkValue(word), SheetToPosition(row, first + i));
        }
        // The last column follows the cells and is not needed, as the length already gave their
        // number.
        ReadInt16();
        SkipBytes(length - 6 - 6 * pairs);
        break;
    }
    case 0x00FD: ReadSharedStringCell(length); break;
    // The bytes D0 CF that begin an OLE compound file read as this type, low byte first. The hook
    // lets a derived class choose the response.
    case 0xCFD0: OnCompoundFileSignature(); break;
    default: SkipBytes(length); break;
    }
    return AtEnd();
}

// The attribute bytes before the value differ in number by format, so their count comes from a
// virtual method and enters the final skip as well. Row, column and value make up the other 12.
void ExcelFile::ReadNumberRecord(int length) {
    const int row = ReadInt16();
    const int column = ReadInt16();
    SkipBytes(AttributeBytes());
    unsigned char bytes[8];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(GetChar());
    if (ErrorPending()) return;
    double value;
    if (bytes[6] == 0xFF && bytes[7] == 0xFF) {
        // A formula's result that is a string, a Boolean or an error.
        value = NA;
    } else {
        uint64_t bits = 0;
        // Built from the highest byte down, so the result does not depend on the machine's byte
        // order.
        for (int k = 7; k >= 0; --k) bits = (bits << 8) | bytes[k];
        // The pattern tested is that of an infinity of either sign, which is stored as NA; other
        // values pass through LimitNumber.
        value = (bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 && bytes[4] == 0 && bytes[5] == 0 &&
                 bytes[6] == 0xF0 && (bytes[7] == 0xFF || bytes[7] == 0x7F))
                    ? NA
                    : LimitNumber(std::bit_cast<double>(bits));
    }
    StoreNumber(value, SheetToPosition(row, column));
    SkipBytes(length - 12 - AttributeBytes());
}

std::string ExcelFile::ReadLabelText(int length) {
    SkipBytes(4);
    // The caller has read 4 bytes of row and column and 4 more are skipped here, so the text is
    // the rest: a length of 13 leaves 5 characters.
    return ReadChars(length - 8);
}

// Only a workbook has a table to look the index up in, so the base class reports the cell as an
// error.
void ExcelFile::ReadSharedStringCell(int) { SetErrorWithChars(kErrorExcelCellType, Path().c_str(), ""); }

// --- the BIFF2 writer --------------------------------------------------------------

void ExcelFile::WriteHeader() {
    PutInt16(0x0009);
    PutInt16(4);
    PutInt16(0);
    PutInt16(0x0010);
    int firstRow, firstColumn, lastRow, lastColumn;
    WrittenBlock(&firstRow, &firstColumn, &lastRow, &lastColumn);
    PutInt16(0x0000);
    PutInt16(8);
    // The last row and column are written one past the block: rows 0 to 9 are given as 0 and 10.
    PutInt16(firstRow);
    PutInt16(lastRow + 1);
    PutInt16(firstColumn);
    PutInt16(lastColumn + 1);
    PutInt16(0x0022);
    PutInt16(2);
    PutInt16(0);
    for (int k = 0; k < 4; ++k) {
        PutInt16(0x0031);
        PutInt16(10);
        PutInt16(200);
        PutInt16(0);
        PutByte(5);
        PutBytes("Arial", 5);
    }
    for (const char* format : kFormats) {
        const size_t n = std::strlen(format);
        PutInt16(0x001E);
        // The length counts the byte before the text as well: "0.00" has 4 characters and a record
        // length of 5.
        PutInt16(static_cast<int>(n) + 1);
        PutByte(static_cast<int>(n));
        PutBytes(format, n);
    }
    static const int kFormatBytes[5] = {0x40, 0x4C, 0x4E, 0x55, 0x56};
    for (int formatByte : kFormatBytes) {
        PutInt16(0x0043);
        PutInt16(4);
        PutByte(0);
        PutByte(0);
        PutByte(formatByte);
        PutByte(0);
    }
}

void ExcelFile::WriteNumber(double value, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    // A missing value writes no record, which leaves the cell blank.
    if (IsMissing(value) || row < 0 || column < 0) return;
    PutInt16(0x0003);
    // Row and column take 4 bytes, the attributes 3 and the double 8; ReadNumberRecord reads the
    // same layout back.
    PutInt16(15);
    PutInt16(row);
    PutInt16(column);
    PutByte(0);
    PutByte(0);
    PutByte(0);
    WriteDoubleBytes(value);
}

void ExcelFile::WriteText(const std::string& text, const CellPosition& position) {
    int row, column;
    MapCellToSheet(position, &row, &column);
    if (row < 0 || column < 0) return;
    // The length byte holds at most 255 characters: a longer text is cut.
    const std::string cut = text.substr(0, 255);
    PutInt16(0x0004);
    // The 8 covers row, column, three attribute bytes and the length byte: "hello" makes a record
    // of 13.
    PutInt16(8 + static_cast<int>(cut.size()));
    PutInt16(row);
    PutInt16(column);
    PutByte(0);
    PutByte(0);
    PutByte(0);
    PutByte(static_cast<int>(cut.size()));
    PutBytes(cut.data(), cut.size());
}

void ExcelFile::WriteDateLabel(int observation, const CellPosition& position) {
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    const int frequency = page ? page->GetFrequency() : kFrequencyUndated;
    // Without a dated workfile page there is no calendar to make a serial number from, so the
    // label is left to the base class, as it is when date form 0 is chosen.
    if (Options().dateForm == 0 || !page || frequency == kFrequencyUndated) {
        ForeignFile::WriteDateLabel(observation, position);
        return;
    }
    int parts[3] = {0, 1, 1};
    if (Sample() && Sample()->range) Sample()->range->ObsToDateParts(observation, parts);
    const double serial = ExcelDateSerial(frequency, parts, Options().dateForm == 2);
    // An unsupported frequency has set an error by now; returning here keeps its NA out of the
    // file.
    if (ErrorPending()) return;
    int row, column;
    MapCellToSheet(position, &row, &column);
    if (row < 0 || column < 0) return;
    PutInt16(0x0003);
    PutInt16(15);
    PutInt16(row);
    PutInt16(column);
    // Apart from this attribute byte, which is 0 in WriteNumber, the record is an ordinary number.
    PutByte(4);
    PutByte(0);
    PutByte(0);
    WriteDoubleBytes(serial);
}

// The EOF record has no data. It must come last, since ReadAndStoreCell stops the sheet there.
void ExcelFile::WriteTrailer() {
    PutInt16(0x000A);
    PutInt16(0);
}
