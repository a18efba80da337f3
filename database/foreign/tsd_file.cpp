// The TSD file format: reading headers and values from a file held in
// memory, scanning a file's blocks, and writing blocks from page series.
#include "database/foreign/tsd_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/files/io_specification.h"
#include "core/numbers/na.h"
#include "core/objects/object_header.h"
#include "core/lists/object_list.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/error_codes.h"
#include "core/text/specification_text.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// Columns from (1-based) of at most count characters; empty past the end.
std::string_view Columns(std::string_view line, size_t from, size_t count) {
    // The guard matters because substr throws once its start lies past the end. Short header lines
    // and value lines reach this point and must give an empty field instead.
    if (line.size() < from) return std::string_view();
    return line.substr(from - 1, count);
}

// Here from is 0-based, unlike in Columns. Signs and blanks are refused, and *value is written
// only on success, so a caller's default survives a failure.
bool Digits(std::string_view text, size_t from, size_t count, int* value) {
    if (text.size() < from + count) return false;
    int made = 0;
    for (size_t k = from; k < from + count; ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        made = made * 10 + (text[k] - '0');
    }
    *value = made;
    return true;
}

// The first day of the period that a TSD date names; missing when the
// digits do not make a date of the frequency.
DateValue TsdDateToValue(const std::string& text, int frequency) {
    int year = 0, a = 0, b = 1;
    // The two characters after the year must be digits at every frequency, annual too, where their
    // value is then ignored: "199001" passes, while "1990" alone is missing.
    if (!Digits(text, 0, 4, &year) || !Digits(text, 4, 2, &a)) return DateValue::Missing();
    int month = 1, day = 1;
    switch (frequency) {
        case kFrequencyAnnual: break;
        case kFrequencySemiannual:
            if (a < 1 || a > 2) return DateValue::Missing();
            // The half becomes its first month: 1 gives 1 and 2 gives 7. Quarters work alike
            // below, so quarter 3 gives 3 * 2 + 1 = 7.
            month = 6 * (a - 1) + 1;
            break;
        case kFrequencyQuarterly:
            if (a < 1 || a > 4) return DateValue::Missing();
            month = 3 * (a - 1) + 1;
            break;
        case kFrequencyMonthly: month = a; break;
        default:
            // Weekly and daily dates need two more digits for the day. Month and day are not
            // range-checked in this switch; the result of YmdToDay decides whether they form a
            // date.
            if (!Digits(text, 6, 2, &b)) return DateValue::Missing();
            month = a;
            day = b;
            break;
    }
    int dayNumber = 0;
    if (!YmdToDay(year, month, day, false, &dayNumber)) return DateValue::Missing();
    return DateValue(dayNumber, 0);
}

// Period counting and the placing of values in a page both take their indexes from calendars built
// here, so differences between two indexes of one frequency are whole periods.
DateCalendar CalendarOf(int frequency) {
    DateCalendar calendar;
    calendar.Init(FrequencyToDateUnit(frequency), 1, 0);
    return calendar;
}

// The text starts at column 61 of the dates line, where TsdHeader::Read looks for the letter. The
// blanks in the daily codes put the seven day switches in columns 74 to 80, Sunday first, so their
// number must not change. Null means that the format has no code for the frequency.
const char* FrequencyCodeText(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return "A0 0";
        case kFrequencySemiannual: return "S0 0";
        case kFrequencyQuarterly: return "Q0 0";
        case kFrequencyMonthly: return "M0 0";
        case kFrequencyWeekly: return "W0 0";
        case kFrequencyDaily5: return "D0 0         0111110";
        case kFrequencyDaily7: return "D0 0         1111111";
        default: return nullptr;
    }
}

void AppendPadded(std::string& out, std::string_view text, size_t width) {
    // Cutting first keeps width - text.size() from wrapping below zero, and keeps a long name or
    // source from pushing later columns out of place.
    text = text.substr(0, width);
    out.append(text);
    out.append(width - text.size(), ' ');
}

// The comparison is exact, which works because the field 1.00000000E+15 written for NA parses back
// to exactly 1.0E15. ReadValue does not apply this test; ReadTsdSeries does, so other callers of
// ReadValue get the marker itself.
bool IsMissingMarker(double value) { return value == 1.0E15 || value == 999999920000000.0 || value == 1.0E-37; }

}  // namespace

// --- the reader ---------------------------------------------------------------------------

bool ReadFileBytes(const std::string& path, std::string* bytes) {
    if (ErrorPending()) return false;
    FileSpecification file;
    if (!file.OpenReadAs(vstring(path.c_str()), true)) return false;
    const long size = file.GetSize();
    bytes->assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // An empty file skips the read and succeeds with empty bytes. A failure in seeking or reading
    // shows only as the pending error, which is tested after the file has been closed.
    if (size > 0 && file.SeekRead(0, SEEK_SET)) file.Read(bytes->data(), size);
    file.Close();
    return !ErrorPending();
}

bool TsdReader::Open(const std::string& path) {
    std::string bytes;
    // On failure the reader keeps the text and position it had before.
    if (!ReadFileBytes(path, &bytes)) return false;
    OpenText(std::move(bytes), path);
    return true;
}

void TsdReader::OpenText(std::string text, std::string path) {
    text_ = std::move(text);
    path_ = std::move(path);
    // Both counters must be zero before Seek, which counts line ends from the old position_ and
    // would otherwise apply a position of the previous text to the new one. Seek then also drops
    // line_, a view into the replaced text.
    position_ = 0;
    newlines_ = 0;
    Seek(0);
}

void TsdReader::Seek(size_t position) {
    // Clamping makes a position past the end mean the end, and keeps the iterator ranges below
    // inside the text.
    position = std::min(position, text_.size());
    // Lines are counted from where the reader stands, so that stepping back
    // over one blank line costs that line, not the whole file.
    const auto at = text_.begin();
    if (position < position_)
        newlines_ -= static_cast<int>(std::count(at + static_cast<long>(position), at + static_cast<long>(position_), '\n'));
    else
        newlines_ += static_cast<int>(std::count(at + static_cast<long>(position_), at + static_cast<long>(position), '\n'));
    position_ = position;
    // After a seek the last line read is taken to be the one that ends just before the new
    // position. Setting the column to 1 makes the next ReadValue fetch a fresh line rather than go
    // on in the old one.
    lineNumber_ = newlines_;
    column_ = 1;
    line_ = std::string_view();
}

bool TsdReader::ReadLine(std::string_view* line) {
    // The view handed out points into text_, so it holds only until another text is opened. The
    // value column is not touched here, so header lines can be read between blocks.
    if (position_ >= text_.size()) return false;
    size_t end = text_.find('\n', position_);
    lineNumber_ = newlines_ + 1;
    // Only real line feeds are counted, to agree with Seek. A last line without an end still gets
    // its number, but adds nothing to newlines_.
    if (end != std::string::npos) ++newlines_;
    size_t next = end == std::string::npos ? text_.size() : end + 1;
    if (end == std::string::npos) end = text_.size();
    size_t stop = end;
    // A carriage return before the line feed is dropped, and only when there was none is one
    // looked for after it. Thus "a\r\n" and "a\n\r" both give "a", and a single line end never
    // consumes two carriage returns.
    if (stop > position_ && text_[stop - 1] == '\r') --stop;
    // A line feed followed by a carriage return ends the line as one.
    else if (next < text_.size() && text_[next] == '\r') ++next;
    *line = std::string_view(text_).substr(position_, stop - position_);
    position_ = next;
    return true;
}

double TsdReader::ReadValue(bool lastOfBlock) {
    if (ErrorPending()) return NA;
    // Column 1 means that no line is in progress. This is the only place where value lines are
    // fetched, so a block's first value must be asked for with the reader just past the header.
    if (column_ == 1 && !ReadLine(&line_)) {
        SetErrorWithChars(kErrorUnexpectedEnd, path_.c_str(), "");
        return NA;
    }
    std::string_view field = Columns(line_, static_cast<size_t>(column_), kTsdFieldWidth);
    column_ += kTsdFieldWidth;
    // Fields start at columns 1, 16, 31, 46 and 61; after the fifth the column is 76 and wraps to
    // 1. lastOfBlock forces the same for a part-filled line, since the next block would otherwise
    // go on reading in this one.
    if (column_ > 74 || lastOfBlock) column_ = 1;
    size_t a = 0, b = field.size();
    while (a < b && field[a] == ' ') ++a;
    while (b > a && (field[b - 1] == ' ' || field[b - 1] == '\t')) --b;
    field = field.substr(a, b - a);
    // A line with too few fields also ends here, because Columns gives an empty field past its
    // end.
    if (field.empty()) {
        SetErrorWithChars(kErrorUnexpectedEnd, path_.c_str(), "");
        return NA;
    }
    if (field == "NA" || field == "na") return NA;
    // from_chars takes a leading minus but no plus, so the plus is removed by hand.
    if (field.front() == '+') field.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // The parse must use up the whole field: "1.5x" stops at the x and is refused, although 1.5
    // was read.
    if (result.ec != std::errc() || result.ptr != field.data() + field.size()) {
        // A field that is no number is a damaged file, never a zero.
        const std::string detail = "- line " + std::to_string(lineNumber_) + ": \"" + std::string(field) + "\"";
        SetErrorWithChars(kErrorFileRead, path_.c_str(), detail.c_str());
        return NA;
    }
    return value;
}

std::string TsdDateToDateText(const std::string& text, int frequency, bool europeanDates) {
    // substr throws when its start is past the end, so a short date gives empty parts instead.
    auto at = [&](size_t from, size_t count) { return from < text.size() ? text.substr(from, count) : std::string(); };
    switch (frequency) {
        case kFrequencyAnnual: return at(0, 4);
        case kFrequencySemiannual:
        // Only the second digit of the period is used, so "199003" becomes "1990.3". Months keep
        // both digits, as in "1990.03".
        case kFrequencyQuarterly: return at(0, 4) + "." + at(5, 1);
        case kFrequencyMonthly: return at(0, 4) + "." + at(4, 2);
        case kFrequencyWeekly:
        case kFrequencyDaily5:
        case kFrequencyDaily7:
            return europeanDates ? at(6, 2) + "/" + at(4, 2) + "/" + at(0, 4) : at(4, 2) + "/" + at(6, 2) + "/" + at(0, 4);
        default: SetError(kErrorInvalidFrequency); return std::string();
    }
}

bool TsdHeader::Read(TsdReader& file) {
    if (ErrorPending()) return false;
    std::string_view line;
    // Fields are filled as they are read, so after a false result the header may be partly set and
    // must not be used.
    if (!file.ReadLine(&line)) {
        SetErrorWithChars(kErrorUnexpectedEnd, file.Path().c_str(), "");
        return false;
    }
    name = UpperAscii(TrimmedBlanks(Columns(line, 1, 16), kSpacesAndTabs));
    description = line.size() > 16 ? TrimmedBlanks(Columns(line, 17, 64), kSpacesAndTabs) : std::string();
    // A missing second line and a short one give the same error. The length test also covers the
    // direct access to line[60], the frequency letter in column 61.
    if (!file.ReadLine(&line) || line.size() < 62) {
        SetErrorWithChars(kErrorIllFormedTsdHeader, file.Path().c_str(), "");
        return false;
    }
    source = TrimmedBlanks(Columns(line, 17, 16), kSpacesAndTabs);
    const std::string startDigits = TrimmedBlanks(Columns(line, 45, 8), kSpacesAndTabs);
    const std::string endDigits = TrimmedBlanks(Columns(line, 53, 8), kSpacesAndTabs);
    switch (line[60]) {
        case 'A': case 'a': frequency = kFrequencyAnnual; break;
        case 'S': case 's': frequency = kFrequencySemiannual; break;
        case 'Q': case 'q': frequency = kFrequencyQuarterly; break;
        case 'M': case 'm': frequency = kFrequencyMonthly; break;
        case 'W': case 'w': frequency = kFrequencyWeekly; break;
        case 'D': case 'd': {
            // The weekday switches reach column 80, so the shorter length accepted above is not
            // enough for daily data.
            if (line.size() < 80) {
                SetErrorWithChars(kErrorNoDailySwitches, file.Path().c_str(), "");
                return false;
            }
            // Columns 75 to 79 hold the switches of Monday to Friday, which must all be on. Sunday
            // in column 74 and Saturday in column 80 must then agree: 0111110 is a five-day week
            // and 1111111 a seven-day week.
            if (Columns(line, 75, 5) != "11111") {
                SetErrorWithChars(kErrorWeekdayGaps, file.Path().c_str(), "");
                return false;
            }
            const char sunday = line[73], saturday = line[79];
            if (sunday == '1' && saturday == '1') frequency = kFrequencyDaily7;
            else if (sunday == '0' && saturday == '0') frequency = kFrequencyDaily5;
            else {
                SetErrorWithChars(kErrorPartialWeekend, file.Path().c_str(), "");
                return false;
            }
            break;
        }
        default: SetErrorWithChars(kErrorInvalidFrequency, file.Path().c_str(), ""); return false;
    }
    // The frequency must be known by now, as it decides how the digits are read. Both values are
    // first days of periods: a quarterly end of "199004" gives 1 October 1990, not 31 December.
    first = TsdDateToValue(startDigits, frequency);
    last = TsdDateToValue(endDigits, frequency);
    if (first.IsMissing() || last.IsMissing()) {
        // Dates that name no period cannot place the block anywhere.
        SetErrorWithChars(kErrorIllFormedTsdHeader, file.Path().c_str(),
                          ("- line " + std::to_string(file.LineNumber())).c_str());
        return false;
    }
    start = TsdDateToDateText(startDigits, frequency, GetProgramSettings().Option(kKeyDateFormat) == 1);
    end = TsdDateToDateText(endDigits, frequency, GetProgramSettings().Option(kKeyDateFormat) == 1);
    return !ErrorPending();
}

void SkipTrailingBlankLines(TsdReader& file) {
    // The position is kept so that blank lines followed by more text are handed back untouched.
    // When only blanks remain the reader stays at the end, which lets the loop in Scan stop
    // through AtEnd.
    const size_t kept = file.Position();
    std::string_view line;
    while (file.ReadLine(&line)) {
        if (!TrimmedBlanks(line, kSpacesAndTabs).empty()) {
            file.Seek(kept);
            return;
        }
    }
}

int TsdPeriodCount(int frequency, const DateValue& first, const DateValue& last) {
    const DateCalendar calendar = CalendarOf(frequency);
    const long long a = calendar.DateToIndex(first, false);
    bool moved = false;
    const long long b = calendar.DateToIndex(last, false, &moved);
    // Both ends count, so monthly data from January to March differs by 2 in index and gives 3.
    // When the calendar reports the last date as moved, the index before it is the last one
    // counted: a = 10 and b = 15 then give 14 - 10 + 1 = 5.
    const long long count = (moved ? b - 1 : b) - a + 1;
    return count > 0 ? static_cast<int>(count) : 0;
}

bool TsdFileScan::Scan(TsdReader& file, bool allowMixedFrequencies) {
    file.Rewind();
    blocks = 0;
    frequency = kFrequencyUndated;
    // Each turn reads one header, widens the united range and steps over the value lines without
    // parsing them, so a bad number is not noticed here. An empty text succeeds with blocks at 0,
    // so callers must test blocks before using the range.
    while (!ErrorPending() && !file.AtEnd()) {
        TsdHeader header;
        if (!header.Read(file)) break;
        if (blocks == 0) {
            frequency = header.frequency;
            first = header.first;
            last = header.last;
            start = header.start;
            end = header.end;
        } else {
            if (header.frequency != frequency && !allowMixedFrequencies) {
                SetErrorWithChars(kErrorInvalidFrequency, file.Path().c_str(), ("- " + header.name).c_str());
                break;
            }
            // When frequencies may mix, the block that starts first supplies the frequency; on
            // equal starts the earlier block in the file keeps it. The end is widened on its own
            // below and leaves the frequency alone.
            if (header.first.IsBefore(first)) {
                first = header.first;
                start = header.start;
                frequency = header.frequency;
            }
            if (header.last.IsAfter(last)) {
                last = header.last;
                end = header.end;
            }
        }
        const int count = TsdPeriodCount(header.frequency, header.first, header.last);
        std::string_view line;
        // The division rounds up to whole lines: 12 values take (12 + 4) / 5 = 3 lines, and a
        // count of 0 takes none.
        for (int k = 0; k < (count + kTsdFieldsPerLine - 1) / kTsdFieldsPerLine; ++k) {
            if (!file.ReadLine(&line)) {
                SetErrorWithChars(kErrorUnexpectedEnd, file.Path().c_str(), "");
                // This leaves only the inner loop. The block is still counted, and the pending
                // error then ends the outer loop, so the results hold only when Scan returns true.
                break;
            }
        }
        ++blocks;
        SkipTrailingBlankLines(file);
    }
    // The count is made over the united range, so it can exceed that of every single block.
    if (!ErrorPending() && blocks > 0) observations = TsdPeriodCount(frequency, first, last);
    file.Rewind();
    return !ErrorPending();
}

// --- the writer ---------------------------------------------------------------------------

void AppendTsdValue(std::string& out, double value) {
    if (IsNA(value) || !std::isfinite(value)) value = 1.0E15;
    char text[40];
    // Writing starts at text + 1 to leave room for a sign. Eight decimals give 14 characters, as
    // in 1.23450000e+03 for 1234.5, and the sign column makes 15.
    auto made = std::to_chars(text + 1, text + sizeof text, value, std::chars_format::scientific, 8);
    // The sign takes the first column: a blank, or the minus to_chars wrote.
    char* first = text + 1;
    if (*first == '-') ++first;
    if (made.ptr - first > kTsdFieldWidth - 1) {
        // A three-digit exponent: one mantissa digit fewer keeps the field
        // at its 15 columns.
        made = std::to_chars(text + 1, text + sizeof text, value, std::chars_format::scientific, 7);
    }
    // The sign is set from the value and not from the digits, so a negative zero loses the minus
    // that to_chars wrote and gets a blank.
    first[-1] = value < 0 ? '-' : ' ';
    for (char* c = first; c < made.ptr; ++c)
        if (*c == 'e') *c = 'E';
    out.append(first - 1, static_cast<size_t>(made.ptr - (first - 1)));
}

std::string FormatTsdDate(workfile* page, int obs) {
    const DateValue date = page->structure ? page->structure->GetObsDate(obs, false) : DateValue::Missing();
    int year = 0, month = 1, day = 1;
    // An observation without a usable date gives an empty text, which WriteTsdHeader pads to eight
    // blanks.
    if (!DayToYmd(date.day, &year, &month, &day)) return std::string();
    char text[40];
    switch (page->GetFrequency()) {
        case kFrequencyAnnual: std::snprintf(text, sizeof text, "%04d01", year); break;
        // This reverses TsdDateToValue: month 7 gives 6 / 6 + 1 = 2 for halves, and month 10 gives
        // 9 / 3 + 1 = 4 for quarters.
        case kFrequencySemiannual: std::snprintf(text, sizeof text, "%04d%02d", year, (month - 1) / 6 + 1); break;
        case kFrequencyQuarterly: std::snprintf(text, sizeof text, "%04d%02d", year, (month - 1) / 3 + 1); break;
        case kFrequencyMonthly: std::snprintf(text, sizeof text, "%04d%02d", year, month); break;
        default: std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day); break;
    }
    return text;
}

bool WriteTsdHeader(std::string& out, series* written, workfile* page, int first, int last) {
    if (ErrorPending()) return false;
    // The code is looked up before anything is appended, so an unsupported frequency leaves out
    // unchanged.
    const char* code = FrequencyCodeText(page->GetFrequency());
    if (!code) {
        SetErrorWithChars(kErrorInvalidFrequency, written->GetNameChars(), "");
        return false;
    }
    AppendPadded(out, written->GetNameChars(), 16);
    out.append(std::string_view(written->GetDescriptionText().c_str()).substr(0, 64));
    out += "\r\n";
    // These blanks stand under the name. Source, stamp and dates follow at columns 17, 33, 45 and
    // 53, where the reader expects them, so each part must keep its exact width.
    out.append(16, ' ');
    AppendPadded(out, written->GetSource().c_str(), 16);
    const std::time_t stamp = written->Header() ? static_cast<std::time_t>(written->Header()->modified.time) : 0;
    std::tm local{};
    localtime_r(&stamp, &local);
    char when[40];
    // The stamp must fill exactly 12 columns, 33 to 44. The remainders by 100 hold each part to
    // two digits: tm_year counts from 1900, so 2005 is 105 and prints as 05.
    std::snprintf(when, sizeof when, "%02d/%02d/%02d%02d%02d", (local.tm_mon + 1) % 100, local.tm_mday % 100,
                  local.tm_year % 100, local.tm_hour % 100, local.tm_min % 100);
    out += when;
    AppendPadded(out, FormatTsdDate(page, first), 8);
    AppendPadded(out, FormatTsdDate(page, last), 8);
    out += code;
    out += "\r\n";
    return true;
}

bool WriteTsd(std::string& out, series* written, workfile* page) {
    if (ErrorPending()) return false;
    // Leading and trailing NA values are trimmed and the header dates follow the trimmed range. NA
    // values inside it are still written, as the missing marker, because a value's date is known
    // only from its place in the block.
    const int count = std::min(page->ObservationCount(), written->Count());
    int first = 0, last = count - 1;
    while (first < count && IsNA(written->Value(first))) ++first;
    while (last >= first && IsNA(written->Value(last))) --last;
    // With no observations last is -1, so this also covers an empty page or series.
    if (first > last) return true;
    if (!WriteTsdHeader(out, written, page, first, last)) return false;
    int onLine = 0;
    for (int obs = first; obs <= last; ++obs) {
        AppendTsdValue(out, written->Value(obs));
        // One test ends both full and part-filled lines: 7 values make lines of 5 and 2, while 10
        // make two full lines with no empty one after them.
        if (++onLine == kTsdFieldsPerLine || obs == last) {
            out += "\r\n";
            onLine = 0;
        }
    }
    return true;
}

bool TsdWriter::Open(const std::string& path) {
    if (ErrorPending()) return false;
    open_ = file_.OpenWriteAs(vstring(path.c_str()), true, true);
    // Text put into the buffer before Open is lost, so the file must be opened first.
    buffer_.clear();
    return open_;
}

bool TsdWriter::Flush(bool force) {
    constexpr size_t kChunk = 1 << 20;
    if (!open_ || ErrorPending()) return false;
    // A buffer below the limit is kept and counts as success. Whatever is left at the end goes out
    // only with force, so a writer must be finished with Close.
    if (buffer_.empty() || (!force && buffer_.size() < kChunk)) return true;
    file_.Write(buffer_.data(), static_cast<long>(buffer_.size()));
    buffer_.clear();
    return !ErrorPending();
}

bool TsdWriter::Close() {
    if (!open_) return false;
    // The result is not needed here: a failed write stays pending and shows in the return value,
    // and the file is closed either way. A second Close returns false.
    Flush(true);
    open_ = false;
    file_.Close();
    return !ErrorPending();
}

bool WriteTsdAllSeries(TsdWriter& file, workfile* page) {
    for (int k = 0; page->objects && k < page->objects->Count() && !ErrorPending(); ++k) {
        auto* member = dynamic_cast<series*>(page->objects->At(k));
        // The type code is tested besides the cast, so an object that is a series by class but
        // carries another code is passed over.
        if (!member || member->GetTypeCode() != kTypeSeries) continue;
        const std::string name = member->GetNameChars();
        if (name == "RESID" || name == kConstantSeriesName || name.empty()) continue;
        // Flush is offered after each block, so the buffer exceeds a megabyte by at most about one
        // block. Opening and closing the file are left to the caller.
        if (WriteTsd(file.Buffer(), member, page)) file.Flush();
    }
    return !ErrorPending();
}

bool WriteTsdText(const std::string& path, const std::string& text) {
    TsdWriter file;
    if (!file.Open(path)) return false;
    file.Buffer() = text;
    return file.Close();
}

// --- reading a block into a page ------------------------------------------------------

series* ReadTsdSeries(TsdReader& file, workfile* page) {
    TsdHeader header;
    if (!header.Read(file)) return nullptr;
    const int frequency = page->GetFrequency();
    const DateValue pageFirst = page->structure ? page->structure->GetObsDate(0, false) : DateValue::Missing();
    // Without a date for its first observation the page gives no origin to place the values
    // against.
    if (pageFirst.IsMissing()) {
        SetErrorWithChars(kErrorInvalidFrequency, header.name.c_str(), "");
        return nullptr;
    }
    const DateCalendar calendar = CalendarOf(frequency);
    const long long origin = calendar.DateToIndex(pageFirst, false);
    // The offset is counted in the page's frequency and may be negative: a block from 1989 Q3 in a
    // page from 1990 Q1 starts at -2, and its first two values fall outside.
    const long long firstObs = calendar.DateToIndex(header.first, false) - origin;
    // The count comes from the header's own frequency, not the page's, because that is what
    // determines how many values the block holds.
    const int count = TsdPeriodCount(header.frequency, header.first, header.last);
    CurrentPageScope current(page);
    vstring name(header.name.c_str());
    MakeLegalName(name, true);
    if (CheckObjectName(name.c_str(), false) != 0 || page->FindObject(name.c_str(), 0, false)) {
        // A reserved word, or a name an earlier block of the file took
        // (names agree in their first 16 characters): a free name.
        if (ErrorPending()) ClearError();
        // An error left pending by the name check would make ReadValue return NA at once, so it is
        // cleared here and again after the search for a free name.
        int counter = 0;
        name = page->MakeFreeName(CheckObjectName(name.c_str(), false) != 0 ? "SER" : name.c_str(), &counter);
        if (ErrorPending()) ClearError();
    }
    auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
    if (ErrorPending()) return nullptr;
    for (int k = 0; k < count && !ErrorPending(); ++k) {
        // Every value is read, even one that falls outside the page, because the reader must end
        // just past this block for the next header to be found.
        double value = file.ReadValue(k == count - 1);
        if (IsMissingMarker(value)) value = NA;
        const long long obs = firstObs + k;
        if (obs >= 0 && obs < made->Count()) made->SetValue(static_cast<int>(obs), value);
    }
    if (ErrorPending()) {
        // A block that fails leaves no series behind.
        SavedError keep;
        // The page holds the new series, so it is removed through the page by name and not deleted
        // here.
        page->RemoveObject(made->GetNameChars(), 0, false);
        return nullptr;
    }
    made->SetDescription(header.description.c_str());
    made->SetSource(header.source.c_str());
    return made;
}
