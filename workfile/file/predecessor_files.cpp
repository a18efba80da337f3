// Reading and writing the older file formats: the Macintosh workfile and its
// header and data pair.
#include "workfile/file/predecessor_files.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/files/random_access_file.h"
#include "core/files/record_layout.h"
#include "core/files/save_replacement.h"
#include "core/lists/object_list.h"
#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_value.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"

namespace {

// Converts pages to and from two binary layouts: one big-endian file with IEEE floats, and a text
// header beside a little-endian data file with MBF floats. A reader checks the counts against the
// bytes present before it makes room for values, then sets the page's range, because the sample
// labels depend on it, fills the series and applies the sample last. Both writers take calendar,
// series list and sample from the same helpers and pass finished bytes to WriteWholeFile. Failures
// travel as the pending error: the entry points return at once when one is set, and cursor reads
// then answer 0. OpenPredecessorFile puts a loaded page into a new workbook or undoes its steps.
constexpr char kMacMagic[] = "Brenholt workfile";
// This is what DoubleToMbf makes of 1e-37: exponent byte 6 stands for 2^-123, and 1e-37 / 2^-123 =
// 1.0633824, whose fraction times 2^23 is 531690 = 0x081CEA.
constexpr uint32_t kMbfMissing = 0x06081CEAu;
// An IEEE float with all exponent bits set and a nonzero fraction, hence a NaN; the reader tests
// the exponent bits alone.
constexpr uint32_t kMacMissingFloat = 0x7F8000FFu;

// The whole file, read once; files of this kind are small, and every field
// is then read inside these bytes.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    RandomAccessFile file;
    if (!file.OpenRead(path)) return false;
    bytes->resize(static_cast<size_t>(file.Size()));
    return file.ReadAt(0, bytes->data(), file.Size());
}

// The bytes go to the replacement's temporary path, and the file is closed before Commit; an early
// return leaves the replacement uncommitted.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    SaveReplacement replacement;
    if (!replacement.Begin(path)) return false;
    RandomAccessFile file;
    if (!file.Create(replacement.TemporaryPath()) ||
        !file.WriteAt(0, bytes.data(), static_cast<int64_t>(bytes.size())))
        return false;
    file.Close();
    return replacement.Commit(false);
}

// A big-endian cursor over a block of bytes: every read past the end is
// error 1709 and answers 0.
class BigEndianCursor {
public:
    // Keeps a reference to the bytes, so the vector must outlive the cursor and must not change
    // size meanwhile. The start may lie past the end; the first read then fails.
    BigEndianCursor(const std::vector<unsigned char>& bytes, size_t start) : bytes_(bytes), at_(start) {}
    // Comparing n with what is left, instead of at_ + n with the size, cannot overflow; the first
    // test keeps the subtraction from wrapping when at_ is already past the end.
    bool Has(size_t n) const { return at_ <= bytes_.size() && n <= bytes_.size() - at_; }
    // Take has already moved at_ on, so the field begins four bytes back. Signed fields are cast
    // by the caller.
    uint32_t Int() {
        if (!Take(4)) return 0;
        const unsigned char* p = bytes_.data() + at_ - 4;
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    int Short() {
        if (!Take(2)) return 0;
        const unsigned char* p = bytes_.data() + at_ - 2;
        // The cast to int16_t restores the sign: bytes FF FE give -2, not 65534.
        return static_cast<int16_t>(p[0] << 8 | p[1]);
    }
    // A 16-bit length, then that many bytes. A negative length gives an empty string without an
    // error and consumes only the two length bytes.
    std::string String() {
        const int length = Short();
        if (length < 0 || !Take(static_cast<size_t>(length))) return std::string();
        return std::string(bytes_.begin() + static_cast<long>(at_) - length, bytes_.begin() + static_cast<long>(at_));
    }
    bool Skip(size_t n) { return Take(n); }

private:
    // Refuses while any error is pending, not just one of its own. A caller can therefore read a
    // run of fields and test ErrorPending once after them, and the first error is the one kept.
    bool Take(size_t n) {
        if (ErrorPending()) return false;
        if (!Has(n)) {
            SetErrorWithChars(kErrorMacWorkfileLayout, "", "- the file ends inside a field");
            return false;
        }
        at_ += n;
        return true;
    }
    const std::vector<unsigned char>& bytes_;
    size_t at_;
};

void PutBigEndian32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}
void PutBigEndian16(std::vector<unsigned char>& out, int v) {
    out.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> 8));
    out.push_back(static_cast<unsigned char>(v));
}
// The cursor reads the length back as a signed 16-bit number, so the text must not exceed 32767
// bytes.
void PutString(std::vector<unsigned char>& out, const std::string& text) {
    PutBigEndian16(out, static_cast<int>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Copying the bytes is the defined way to see a float's bit pattern; a pointer cast would break
// the aliasing rules.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A series of the page for stored values under the name: the page's own
// RESID takes them, any other name a new series (a name that is no longer
// legal gets "X" appended). Null with an error set when no series of the
// page can bear the name (layoutError for a name the writer never writes:
// none, or the hidden constant's); a series the page did not take is not
// kept, as nothing else would own it.
series* SeriesNamed(workfile* page, const std::string& name, int layoutError) {
    // An object of that name that is not a series gives null here, and LocateObject below then
    // decides whether the new series can enter. Any series found is reused, whatever its name.
    auto* own = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
    const bool hidden = own && std::strcmp(own->GetNameChars(), kConstantSeriesName) == 0;
    if (name.empty() || hidden) {
        SetErrorWithChars(layoutError, "", "- a series name the format does not write");
        return nullptr;
    }
    if (own) return own;
    auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
    // Only an illegal name earns a second attempt. The error must be cleared first, or the check
    // below would take the retry for a failure; if the longer name is refused too, its error stays
    // and the function answers null.
    if (ErrorCode() == kErrorIllegalName) {
        ClearError();
        delete made;
        made = new series((name + "X").c_str(), 1, 1, kSeriesStored);
    }
    if (!ErrorPending() && !page->LocateObject(made, false, false))
        SetErrorWithChars(layoutError, "", "- a series the page cannot take");
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}

// The page's series in list order, without RESID and the hidden constant.
std::vector<series*> StoredSeries(workfile* page) {
    std::vector<series*> found;
    for (int k = 0; page->objects && k < page->objects->Count(); ++k) {
        auto* member = dynamic_cast<series*>(page->objects->At(k));
        // The cast also accepts classes derived from series; the type code keeps out those that
        // report another code.
        if (!member || member->GetTypeCode() != kTypeSeries) continue;
        const std::string name = member->GetNameChars();
        if (name == "RESID" || name == "&&Const" || name.empty()) continue;
        found.push_back(member);
    }
    return found;
}

// Periods per cycle, year and period of the page's first observation; any
// frequency but annual, quarterly and monthly counts as undated from 1.
void PredecessorCalendar(workfile* page, int* periodsPerCycle, int* year, int* period) {
    const int frequency = page->GetFrequency();
    const DateValue first = page->structure ? page->structure->GetObsDate(0, false) : DateValue::Missing();
    int y = 0, month = 0, day = 0;
    // A page without structure, or whose first date is missing or has a negative day number, is
    // written as undated. A quarter comes from the month: August gives (8 - 1) / 3 + 1 = 3.
    const bool dated = first.day >= 0 && DayToYmd(first.day, &y, &month, &day);
    if (dated && frequency == kFrequencyAnnual) {
        *periodsPerCycle = 1, *year = y, *period = 1;
    } else if (dated && frequency == kFrequencyQuarterly) {
        *periodsPerCycle = 4, *year = y, *period = (month - 1) / 3 + 1;
    } else if (dated && frequency == kFrequencyMonthly) {
        *periodsPerCycle = 12, *year = y, *period = month;
    } else {
        *periodsPerCycle = 1, *year = 1, *period = 1;
    }
}

// Picture and step are written for the format's sake; both readers pass over them and take the
// frequency from the periods per cycle.
const char* PictureOf(int periodsPerCycle) {
    return periodsPerCycle == 4 ? "####.#" : periodsPerCycle == 12 ? "####.##" : "##### ";
}
float StepOf(int periodsPerCycle) { return periodsPerCycle == 4 ? 0.1f : periodsPerCycle == 12 ? 0.01f : 1.0f; }

// The sample text of ranges of 1-based observation numbers: each range's
// first and last date, each followed by a blank.
std::string RangesText(workfile* page, const std::vector<int>& firsts, const std::vector<int>& lasts) {
    std::string text;
    for (size_t k = 0; k < firsts.size(); ++k) {
        if (firsts[k] < 1 || lasts[k] < firsts[k] || lasts[k] > page->obsCount) {
            SetErrorWithChars(kErrorMacWorkfileLayout, "", "- a sample range outside the page");
            return std::string();
        }
        // The file counts observations from 1 and the page from 0: the range 1 to 10 takes the
        // labels of observations 0 and 9.
        text += page->FormatObsLabel(firsts[k] - 1) + " " + page->FormatObsLabel(lasts[k] - 1) + " ";
    }
    return text;
}

void SetPageSample(workfile* page, const std::string& text) {
    // An empty text leaves the sample as the page's set-up made it.
    if (ErrorPending() || !page->pageSample || text.empty()) return;
    page->pageSample->SetFromText(text.c_str(), 0, false);
}

// The page's sample as one range of 1-based observation numbers.
void SampleRange(workfile* page, int* first, int* last) {
    *first = 1;
    *last = page->obsCount;
    // Only the outer bounds are kept, so gaps between ranges and any condition are not written. A
    // page whose sample includes nothing is written with its full range.
    if (page->pageSample && page->pageSample->included > 0) {
        *first = page->pageSample->first + 1;
        *last = page->pageSample->last + 1;
    }
}

std::string WorkfileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A leading dot does not start an extension: "a/gdp.q1.wf" gives "gdp.q1", while ".wf" stays
    // whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "my.dir/data" comes back unchanged.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace

// The code has the exponent in its top byte, the sign in bit 23 and 23 fraction bits below an
// implied leading 1. For 0x82A00000 the exponent is 130, the fraction 0x200000 / 2^23 = 0.25, the
// sign is set: -(1.25 * 2^1) = -2.5.
double MbfToDouble(uint32_t code) {
    if (code == kMbfMissing) return NA;
    const int exponent = static_cast<int>(code >> 24);
    // Exponent byte 0 means zero, whatever the sign and fraction bits hold.
    if (exponent == 0) return 0;
    const double mantissa = 1.0 + static_cast<double>(code & 0x7FFFFFu) / 8388608.0;
    const double value = std::ldexp(mantissa, exponent - 129);
    return code & 0x800000u ? -value : value;
}

uint32_t DoubleToMbf(double value) {
    // Encoding 1e-37 yields exactly kMbfMissing, so a missing value is read back as NA; so is a
    // genuine value with the same code.
    if (IsMissing(value)) value = 1e-37;
    if (value == 0) return 0;
    int k = 0;
    const double fraction = std::frexp(std::fabs(value), &k);  // in [0.5, 1)
    // frexp gives a fraction in [0.5, 1) where the format wants [1, 2), so the power falls by one
    // and the bias 129 becomes 128. For 1.0 it gives 0.5 and k = 1, hence exponent 129 and code
    // 0x81000000.
    const int exponent = k + 128;
    // Sizes from 2^127 upwards do not fit the exponent byte and become missing; those below 2^-128
    // become 0.
    if (exponent > 255) return kMbfMissing;
    if (exponent < 1) return 0;
    // The cast cuts extra bits off instead of rounding. The product thus stays below 2^23 and
    // cannot carry into the sign bit.
    const auto mantissa = static_cast<uint32_t>((2 * fraction - 1) * 8388608.0) & 0x7FFFFFu;
    return static_cast<uint32_t>(exponent) << 24 | (value < 0 ? 0x800000u : 0u) | mantissa;
}

// Both readers come through here, so this is where a file's calendar is judged. With one period
// per cycle the period is ignored; with 4 or 12 it must lie within the cycle.
bool SetPredecessorRange(workfile* page, int observations, int periodsPerCycle, int year, int period) {
    if (ErrorPending()) return false;
    int frequency = kFrequencyUndated, month = 1;
    if (periodsPerCycle == 1) {
        frequency = year == 1 ? kFrequencyUndated : kFrequencyAnnual;
    } else if (periodsPerCycle == 4 && period >= 1 && period <= 4) {
        frequency = kFrequencyQuarterly;
        // The page starts at the first month of its quarter: period 3 gives month 7.
        month = 3 * (period - 1) + 1;
    } else if (periodsPerCycle == 12 && period >= 1 && period <= 12) {
        frequency = kFrequencyMonthly;
        month = period;
    } else {
        SetErrorWithChars(kErrorMacWorkfileLayout, "", "- a calendar the format does not have");
        return false;
    }
    // An undated page runs from 1 to the number of observations and needs no calendar date.
    if (frequency == kFrequencyUndated)
        return page->InitPage(frequency, "1", std::to_string(observations).c_str(), 1, 0) != 0;
    int day = 0;
    if (!YmdToDay(year, month, 1, false, &day)) {
        SetErrorWithChars(kErrorMacWorkfileLayout, "", "- a first date the calendar does not have");
        return false;
    }
    return page->InitPageAtDate(frequency, DateValue(day, 0), observations) != 0;
}

// On failure the page may already have its range and some series; the caller must discard it, as
// OpenPredecessorFile does.
bool ReadMacWorkfile(workfile* page, const std::string& path) {
    if (ErrorPending()) return false;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    bool magic = bytes.size() >= 26;
    // sizeof counts the terminating zero, so 18 bytes are compared, without regard to case; the
    // zero is the first of the six padding bytes the writer adds.
    for (size_t k = 0; magic && k < sizeof kMacMagic; ++k)
        magic = std::tolower(bytes[k]) == std::tolower(static_cast<unsigned char>(kMacMagic[k]));
    if (!magic) {
        SetErrorWithChars(kErrorNotMacWorkfile, path.c_str(), "");
        return false;
    }
    // The counts begin after 17 characters, six zeros and two 16-bit numbers: 17 + 6 + 4 = 27. A
    // file of just 26 bytes passes the test above and fails at the first read.
    BigEndianCursor cursor(bytes, 27);
    const auto n = static_cast<int32_t>(cursor.Int());
    const auto s = static_cast<int32_t>(cursor.Int());
    const auto periodsPerCycle = static_cast<int32_t>(cursor.Int());
    const auto year = static_cast<int32_t>(cursor.Int());
    const auto period = static_cast<int32_t>(cursor.Int());
    cursor.Int();  // the period step
    cursor.String();  // the date picture
    if (ErrorPending()) return false;
    // Every value must lie inside the file before any room is made.
    // (Both counts are below 2^31, so their product fits 64 bits.)
    if (n < 1 || s < 1 || static_cast<int64_t>(n) * s > static_cast<int64_t>(bytes.size()) / 4) {
        SetErrorWithChars(kErrorMacWorkfileLayout, path.c_str(), "");
        return false;
    }
    CurrentPageScope current(page);
    if (!SetPredecessorRange(page, n, periodsPerCycle, year, period)) return false;
    // The file holds the number of ranges less one, so 0 means one range. The sum is made in 64
    // bits because 2147483647 + 1 would overflow an int.
    const auto ranges = static_cast<int64_t>(static_cast<int32_t>(cursor.Int())) + 1;
    if (ranges < 1 || !cursor.Has(static_cast<size_t>(ranges) * 8)) {
        SetErrorWithChars(kErrorMacWorkfileLayout, path.c_str(), "- damaged sample ranges");
        return false;
    }
    std::vector<int> firsts(static_cast<size_t>(ranges)), lasts(static_cast<size_t>(ranges));
    // All the first observations come before all the last ones; the pairs are not interleaved.
    for (int& first : firsts) first = static_cast<int32_t>(cursor.Int());
    for (int& last : lasts) last = static_cast<int32_t>(cursor.Int());
    std::string sampleText = RangesText(page, firsts, lasts);
    const auto k = static_cast<int64_t>(static_cast<int32_t>(cursor.Int()));
    // The count is followed by 8 bytes for each entry and 8 more: the writer's count of 0 leaves 8
    // to skip. If RangesText has failed, Skip fails as well, and the test below keeps that earlier
    // error.
    if (k < 0 || !cursor.Skip(static_cast<size_t>(8 * k + 8))) {
        if (!ErrorPending()) SetErrorWithChars(kErrorMacWorkfileLayout, path.c_str(), "");
        return false;
    }
    std::string condition = cursor.String();
    // The condition ends at the first byte A5; that byte and whatever follows it are dropped.
    const size_t end = condition.find('\xA5');
    if (end != std::string::npos) condition.resize(end);
    if (!condition.empty()) sampleText += " IF " + condition;
    if (ErrorPending()) return false;
    // The names come after all the values, so the columns have to wait here until each one's
    // series is known.
    std::vector<std::vector<double>> values(static_cast<size_t>(s), std::vector<double>(static_cast<size_t>(n)));
    for (auto& column : values) {
        for (double& value : column) {
            const uint32_t bits = cursor.Int();
            // All exponent bits set means an infinity or a NaN; either becomes NA, not only the
            // pattern the writer uses.
            value = (bits & 0x7F800000u) == 0x7F800000u ? NA : static_cast<double>(BitsFloat(bits));
        }
    }
    for (auto& column : values) {
        const std::string name = cursor.String();
        // Also catches a file that ended among the values, where the cursor has been answering 0,
        // before any of them reaches a series.
        if (ErrorPending()) return false;
        series* target = SeriesNamed(page, name, kErrorMacWorkfileLayout);
        if (!target) return false;
        for (int obs = 0; obs < n; ++obs) target->SetValue(obs, column[static_cast<size_t>(obs)]);
    }
    // Comes after the series because the condition can refer to them by name.
    SetPageSample(page, sampleText);
    if (ErrorPending()) return false;
    page->SetWorkfileName(WorkfileNameOf(path).c_str());
    // Cleared last, so that filling the page does not leave it marked as changed.
    page->changed = 0;
    return true;
}

// RESID is not written, as StoredSeries leaves it out. Values are narrowed to floats and keep
// about seven significant digits.
bool WriteMacWorkfile(workfile* page, const std::string& path) {
    if (ErrorPending()) return false;
    int periodsPerCycle = 1, year = 1, period = 1;
    PredecessorCalendar(page, &periodsPerCycle, &year, &period);
    const std::vector<series*> stored = StoredSeries(page);
    const int n = page->obsCount;
    // Takes the 17 characters without the terminating zero; the padding that follows supplies it.
    std::vector<unsigned char> out(kMacMagic, kMacMagic + 17);
    out.insert(out.end(), 6, 0);
    // These two numbers fill bytes 23 to 26, which the reader passes over; they must stay so that
    // the observation count falls on byte 27.
    PutBigEndian16(out, 2);
    PutBigEndian16(out, 1);
    PutBigEndian32(out, static_cast<uint32_t>(n));
    PutBigEndian32(out, static_cast<uint32_t>(stored.size()));
    PutBigEndian32(out, static_cast<uint32_t>(periodsPerCycle));
    PutBigEndian32(out, static_cast<uint32_t>(year));
    PutBigEndian32(out, static_cast<uint32_t>(period));
    PutBigEndian32(out, FloatBits(StepOf(periodsPerCycle)));
    PutString(out, PictureOf(periodsPerCycle));
    int first = 1, last = n;
    SampleRange(page, &first, &last);
    // Number of ranges less one: a single range, whose first and last observation follow.
    PutBigEndian32(out, 0);
    PutBigEndian32(out, static_cast<uint32_t>(first));
    PutBigEndian32(out, static_cast<uint32_t>(last));
    // A count of 0, so the reader skips just the next 8 bytes, the 1 and the observation count.
    // The empty string after them is the condition.
    PutBigEndian32(out, 0);
    PutBigEndian32(out, 1);
    PutBigEndian32(out, static_cast<uint32_t>(n));
    PutString(out, "");
    for (series* column : stored) {
        for (int obs = 0; obs < n; ++obs) {
            const double value = column->Value(obs);
            PutBigEndian32(out, IsMissing(value) ? kMacMissingFloat : FloatBits(static_cast<float>(value)));
        }
    }
    for (series* column : stored) PutString(out, column->GetNameChars());
    // From here to the end lies behind the last name, where the reader has already stopped.
    for (size_t k = 1; k <= stored.size(); ++k) PutBigEndian32(out, static_cast<uint32_t>(k));
    PutBigEndian32(out, 0);
    PutBigEndian16(out, 0);
    PutString(out, "");
    return WriteWholeFile(path, out);
}

namespace {

// The header file of a pair: the name with ".H", or ".h" when only that
// exists (names keep their case here).
std::string ExistingBeside(const std::string& stem, const char* first, const char* second) {
    // Only the first candidate is probed. The second is returned unchecked, so when neither exists
    // the caller's read is what fails.
    const std::string a = stem + first;
    std::ifstream probe(a);
    return probe.good() ? a : stem + second;
}

// The comma-separated fields of the header's first line, and its other
// lines.
bool ReadHeaderFile(const std::string& path, std::vector<std::string>* fields, std::vector<std::string>* lines) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    std::string text(bytes.begin(), bytes.end());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines may end in CR LF or in LF alone; without this a CR would stay on the last field
        // and on every name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    // An empty file answers false without setting an error, which is why the caller sets the
    // layout error when none is pending.
    if (lines->empty()) return false;
    std::string field;
    bool quoted = false;
    for (char c : lines->front()) {
        // Quotes are dropped and protect commas between them: 1,"a,b",2 gives the three fields 1
        // and a,b and 2.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields->push_back(field), field.clear();
        else field += c;
    }
    fields->push_back(field);
    // With the field line gone, lines[0] is the first sample range, and the names follow the
    // ranges.
    lines->erase(lines->begin());
    return true;
}

// Refuses empty text and anything after the digits. A number too large for a long comes back as
// the limit strtol gives, so bounds are the caller's task.
bool WholeNumber(const std::string& text, long* value) {
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0';
}

}  // namespace

bool ReadPredecessorPair(workfile* page, const std::string& path) {
    if (ErrorPending()) return false;
    const std::string stem = WithoutExtension(path);
    std::vector<std::string> fields, lines;
    if (!ReadHeaderFile(ExistingBeside(stem, ".H", ".h"), &fields, &lines)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorPairLayout, path.c_str(), "");
        return false;
    }
    // Slots 0 to 7 hold the fields of the same position: 1 is the series count, 2 the
    // observations, 5 to 7 the calendar. Slot 8 holds field 10, the number of ranges less one.
    // Fields 8 and 9, step and picture, are not read.
    long numbers[9] = {};
    const int positions[] = {0, 1, 2, 3, 4, 5, 6, 7};
    bool valid = fields.size() >= 11;
    for (int k : positions) valid = valid && WholeNumber(fields[static_cast<size_t>(k)], &numbers[k]);
    valid = valid && WholeNumber(fields[10], &numbers[8]) && numbers[0] == 0;
    const long seriesCount = numbers[1], n = numbers[2];
    // Each range and each name has its line, so both counts are bounded by
    // the header's own length before they are added.
    const long lineCount = static_cast<long>(lines.size());
    if (!valid || seriesCount < 0 || n < 1 || numbers[8] < 0 || n > 15000000 || seriesCount > lineCount ||
        numbers[8] >= lineCount || lineCount < numbers[8] + 1 + seriesCount) {
        SetErrorWithChars(kErrorPairLayout, path.c_str(), "");
        return false;
    }
    std::vector<unsigned char> data;
    // The path may name the data file itself or, if it cannot be opened, just give the stem for a
    // ".wf" or ".WF" beside the header.
    std::ifstream given(path);
    if (!ReadWholeFile(given.good() ? path : ExistingBeside(stem, ".wf", ".WF"), &data)) return false;
    // The 11 leading bytes are followed by one column more than the header counts, the one for
    // RESID. With 40 observations and 2 series that is 40 * 3 = 120 values, so at least 11 + 480 =
    // 491 bytes.
    if (data.size() < 11 || std::memcmp(data.data(), "BRENHLT", 7) != 0 ||
        (data.size() - 11) / 4 < static_cast<size_t>(n) * static_cast<size_t>(seriesCount + 1)) {
        SetErrorWithChars(kErrorPairLayout, path.c_str(), "- the data file does not hold the series");
        return false;
    }
    CurrentPageScope current(page);
    if (!SetPredecessorRange(page, static_cast<int>(n), static_cast<int>(numbers[5]), static_cast<int>(numbers[6]),
                             static_cast<int>(numbers[7])))
        return false;
    std::vector<int> firsts, lasts;
    // Runs up to and including slot 8, since that holds the number of ranges less one.
    for (long k = 0; k <= numbers[8]; ++k) {
        long first = 0, last = 0;
        const std::string& range = lines[static_cast<size_t>(k)];
        const size_t comma = range.find(',');
        if (comma == std::string::npos || !WholeNumber(range.substr(0, comma), &first) ||
            !WholeNumber(range.substr(comma + 1), &last)) {
            SetErrorWithChars(kErrorPairLayout, path.c_str(), "- damaged sample ranges");
            return false;
        }
        firsts.push_back(static_cast<int>(first));
        lasts.push_back(static_cast<int>(last));
    }
    const std::string sampleText = RangesText(page, firsts, lasts);
    if (ErrorPending()) return false;
    size_t at = 11;
    // The columns share one position that moves on 4 bytes a value, so they must be read in file
    // order. A series that cannot be had leaves it in place, but its error ends the loop below.
    auto readColumn = [&](series* target) {
        for (long obs = 0; obs < n; ++obs, at += 4) {
            const uint32_t code = GetLE32u(data.data() + at);
            target->SetValue(static_cast<int>(obs), MbfToDouble(code));
        }
    };
    if (series* resid = SeriesNamed(page, "RESID", kErrorPairLayout)) readColumn(resid);
    for (long k = 0; k < seriesCount && !ErrorPending(); ++k) {
        // Names start after the slot 8 + 1 range lines: with one range the first name is lines[1].
        // Trailing blanks are not part of a name.
        std::string name = lines[static_cast<size_t>(numbers[8] + 1 + k)];
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (series* target = SeriesNamed(page, name, kErrorPairLayout)) readColumn(target);
    }
    SetPageSample(page, sampleText);
    if (ErrorPending()) return false;
    page->SetWorkfileName(WorkfileNameOf(path).c_str());
    page->changed = 0;
    return true;
}

bool WritePredecessorPair(workfile* page, const std::string& path) {
    if (ErrorPending()) return false;
    int periodsPerCycle = 1, year = 1, period = 1;
    PredecessorCalendar(page, &periodsPerCycle, &year, &period);
    const std::vector<series*> stored = StoredSeries(page);
    const int n = page->obsCount;
    int first = 1, last = n;
    SampleRange(page, &first, &last);
    char step[32];
    // %g prints the float 0.1f as 0.1; its inexact further digits lie beyond the six it shows.
    std::snprintf(step, sizeof step, "%g", static_cast<double>(StepOf(periodsPerCycle)));
    // For 2 series and 40 quarters from 1990.1 the line is 0,2,40,3,0,4,1990,1,0.1,"####.#",0
    // where the last 0 stands for one range. One range line and two names follow.
    std::string header = "0," + std::to_string(stored.size()) + "," + std::to_string(n) + ",3,0," +
                         std::to_string(periodsPerCycle) + "," + std::to_string(year) + "," + std::to_string(period) +
                         "," + step + ",\"" + PictureOf(periodsPerCycle) + "\",0\r\n" + std::to_string(first) + "," +
                         std::to_string(last) + "\r\n";
    for (series* column : stored) header += std::string(column->GetNameChars()) + "\r\n";
    std::vector<unsigned char> data{'B', 'R', 'E', 'N', 'H', 'L', 'T', 0, 0, 0, 0};
    auto putColumn = [&](series* column) {
        for (int obs = 0; obs < n; ++obs) {
            unsigned char code[4];
            // A page without RESID still gets that column, filled with missing codes; otherwise
            // the reader would take the first series for RESID and shift all the others.
            PutLE32(code, DoubleToMbf(column ? column->Value(obs) : NA));
            data.insert(data.end(), code, code + 4);
        }
    };
    putColumn(dynamic_cast<series*>(page->FindObject("RESID", 0, false)));
    for (series* column : stored) putColumn(column);
    // The reader asks only for a minimum size, so these bytes after the last column do not disturb
    // it.
    data.insert(data.end(), 128, 0);
    // The header is written first, and the data file only if that succeeded.
    const std::string stem = WithoutExtension(path);
    // The data file keeps the name it was given (names keep their case).
    return WriteWholeFile(stem + ".H", std::vector<unsigned char>(header.begin(), header.end())) &&
           WriteWholeFile(path, data);
}

// Type 5 is the Macintosh file; any other type is read as a pair. The new workbook, now current,
// is returned, or null with the error pending and the former workfile current again.
workbook* OpenPredecessorFile(const std::string& path, int fileType) {
    if (ErrorPending()) return nullptr;
    if (!CanOpenAnotherWorkbook()) return nullptr;
    workfile* saved = GetCurrentWorkfile();
    auto* book = new workbook();
    SetCurrentWorkfile(book);
    auto* page = new workfile;
    if (fileType == 5) ReadMacWorkfile(page, path);
    else ReadPredecessorPair(page, path);
    // The readers' answers are not looked at: only a pending error tells of a failure, so each
    // failing return in them must leave one set.
    if (ErrorPending()) {
        SavedError keep;
        // The page has not joined the workbook yet and must be deleted by itself. The former
        // workfile becomes current before the book goes, so that the current one does not point at
        // a deleted object.
        delete page;
        SetCurrentWorkfile(saved);
        delete book;
        return nullptr;
    }
    book->AddPage(page);
    std::string name = WorkfileNameOf(path);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    book->SetWorkfileName(name.c_str());
    RegisterWorkbook(book);
    SetCurrentWorkfile(book);
    // Reset after the naming and registering, so that a freshly opened workbook does not count as
    // changed.
    book->changed = 0;
    return book;
}
