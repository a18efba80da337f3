// Reading pasted text field by field, profiling its columns, and detecting
// its delimiter and layout.
#include "data/dates/clipboard_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"
#include "core/text/text_case.h"
#include "data/dates/date_text.h"

namespace {

// Holds a copy of the pasted text and a cursor that NextField moves along a line and NextLine
// moves to the next one. ReadAll runs both over the whole text and rewinds; DetectLayout feeds its
// fields to one ColumnProfile per series, whose Decide settles type, flags and number setting.
// ReadNumber and DetectColumnCalendar then parse under those decisions, so the usual order is
// Open, delimiters, DetectLayout, reading. The delimiter and blank sets steer the field splitting,
// and changing them makes earlier profiles describe a different split.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
// NUL counts as a line end here, and NextLine treats it as the end of the whole text.
bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The characters a number reading of the text covers with the setting (0
// when none).
int NumberLength(const char* text, int length, unsigned setting) {
    NumberFormatSpec spec;
    spec.flags = setting;
    int end = 0;
    double value = NA;
    bool failed = false;
    ParseNumberText(spec, text, length, &end, &value, &failed);
    // A refused reading counts as covering nothing, even if the reader got part of the way.
    return failed ? 0 : end;
}

bool OnlyBlanksFrom(const char* text, int length, int position) {
    for (int i = position; i < length; ++i)
        if (!IsWhite(text[i])) return false;
    return true;
}

}  // namespace

// The value is NA after any failure, so a caller such as AddValue may use it without looking at
// the result.
bool ReadColumnNumber(const char* text, int length, unsigned numberSetting, double* value) {
    NumberFormatSpec spec;
    spec.flags = numberSetting;
    bool failed = false;
    *value = NA;
    ParseNumberText(spec, text, length, nullptr, value, &failed);
    if (failed) *value = NA;
    return !failed;
}

// --- ColumnProfile -----------------------------------------------------------------------------------

void ColumnProfile::AddValue(const char* text, int length, bool trim, bool noNumbers) {
    // Counts every call, null and empty values included, because Decide divides by it.
    ++values;
    if (!text) {
        ++empty;
        return;
    }
    std::string value(text, static_cast<size_t>(length < 0 ? std::strlen(text) : static_cast<size_t>(length)));
    // Taken before trimming and unquoting; longestTrimmed below is the one that becomes the width.
    longestRaw = std::max(longestRaw, static_cast<int>(value.size()));
    if (trim) {
        value = TrimmedBlanks(value, kWhiteSpace);
        // Needs two characters, so a lone quote mark stays as text. White space inside the quotes
        // is kept, since the trimming has already happened.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
            ++quoted;
        }
    }
    longestTrimmed = std::max(longestTrimmed, static_cast<int>(value.size()));
    // Tested after unquoting, so a pair of quotes with nothing between them counts as empty as
    // well as quoted.
    if (value.empty()) {
        ++empty;
        return;
    }
    const char* chars = value.c_str();
    int n = static_cast<int>(value.size());
    // The date reading and the number reading are both measured and the longer one wins. On equal
    // length the value is a number, because the date test below asks for strictly more.
    DateTokens tokens = TokenizeDateText(chars, n, true);
    int dateLength = tokens.used > 0 ? tokens.used : 0;
    int numberLength = 0;
    bool commaReading = false;
    if (!noNumbers) {
        numberLength = NumberLength(chars, n, 0x8000);
        // A comma where the decimal reading stops (or a grouping the
        // reader refused) may be a decimal comma.
        if (numberLength < n && std::strchr(chars + numberLength, ',')) {
            int commaLength = NumberLength(chars, n, 0x8020);
            // The comma setting wins only by covering more characters; on a tie the plain reading
            // stands and decimalCommas doesn't grow.
            if (commaLength > numberLength) {
                numberLength = commaLength;
                commaReading = true;
            }
        }
    }
    if (dateLength > numberLength && OnlyBlanksFrom(chars, n, dateLength)) {
        // The text itself goes to the guess, which settles the date format over the whole column
        // later in Decide.
        guess.AddText(chars, n);
        ++dates;
        return;
    }
    if (numberLength > 0 && OnlyBlanksFrom(chars, n, numberLength)) {
        double x = NA;
        ReadColumnNumber(chars, n, commaReading ? 0x8020 : 0x8000, &x);
        if (commaReading) ++decimalCommas;
        // The counter goes up only afterwards, so just the first number sets both bounds.
        if (numbers == 0) smallest = largest = x;
        smallest = std::min(smallest, x);
        largest = std::max(largest, x);
        if (std::floor(x) != x) allIntegers = false;
        ++numbers;
        return;
    }
    ++texts;
    // Up to three distinct short texts are counted by name as possible codes for missing values. A
    // fourth one, or one longer than 22 bytes, shows up only in the total of texts.
    for (KeptText& entry : kept) {
        if (entry.text == value) {
            ++entry.count;
            return;
        }
    }
    if (kept.size() < 3 && value.size() <= 22) kept.push_back({value, 1});
}

// Tries dates, then numbers, and falls back to text. The result says whether the threshold was
// met; for text the type is set even when it returns false. It works from the running counts, so
// it can be called again after more values, as DetectLayout does.
bool ColumnProfile::Decide(double threshold, bool preferIntegers, bool forceDate) {
    // Most frequent first, ties in order of appearance. The tests below rely on entry 0 being the
    // most frequent.
    std::stable_sort(kept.begin(), kept.end(), [](const KeptText& a, const KeptText& b) { return a.count > b.count; });
    // "." and NA, and any text seen more than once, stand for missing values.
    auto looksMissing = [](const KeptText& entry) {
        return entry.text == "." || UpperAscii(entry.text) == "NA" || entry.count > 1;
    };
    int missing = 0, missingOthers = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!looksMissing(kept[i])) continue;
        missing += kept[i].count;
        // The most frequent text is left out here, so one common code for missing values can't
        // outvote the readable values.
        if (i > 0) missingOthers += kept[i].count;
    }
    auto reaches = [&](int count) {
        bool beatsTexts = missingOthers < count || (kept.size() == 1 && count > 1);
        // Empty and missing-like values count in favour of the type. Of 10 values, 7 numbers, 1
        // empty and a twice-seen \"n/a\" give (7 + 1 + 2) / 10 = 1.
        return beatsTexts && values > 0 && static_cast<double>(count + empty + missing) / values >= threshold;
    };
    // One decimal comma in ten numbers is enough for the comma setting; one in eleven is not.
    numberSetting = numbers > 0 && decimalCommas * 10 >= numbers ? 0x8020 : 0x8000;
    width = longestTrimmed;
    if (forceDate || reaches(dates)) {
        int failures = 0, kind = 0;
        unsigned decided = 0;
        // When the guess finds no format, an unforced column goes on to the number test instead of
        // failing.
        if (dates > 0 && guess.Decide(false, threshold, &failures, &decided, &kind)) {
            type = kColumnDate;
            flags = decided;
            return true;
        }
        if (forceDate) {
            type = kColumnDate;
            flags = 0x4000000;
            return true;
        }
    }
    if (reaches(numbers)) {
        type = kColumnFloat;
        flags = 0x2000000;
        if (preferIntegers && allIntegers) {
            struct Range {
                int code;
                double low, high;
            } ranges[] = {{kColumnUInt8, 0, 255},         {kColumnInt8, -128, 127},
                          {kColumnUInt16, 0, 65535},      {kColumnInt16, -32768, 32767},
                          {kColumnUInt32, 0, 4294967295.0}, {kColumnInt32, -2147483648.0, 2147483647.0}};
            // Unsigned first where both fit: values from 0 up are counts.
            for (const Range& range : ranges) {
                // The first range that holds both bounds wins: 0 to 200 gives kColumnUInt8, -5 to
                // 100 gives kColumnInt8, and -1 to 200 gives kColumnInt16. Integers beyond all six
                // ranges stay kColumnFloat.
                if (smallest >= range.low && largest <= range.high) {
                    type = range.code;
                    flags = 0x2200000;
                    break;
                }
            }
        }
        return true;
    }
    // The most frequent text is taken out of both sides of the share, as it may be a code for
    // missing values. With 10 values, 6 of them texts and 4 of those alike, the share is (6 - 4) /
    // (10 - 4), a third.
    int mostFrequent = kept.empty() ? 0 : kept[0].count;
    type = kColumnText;
    flags = 0x1000000;
    if (values - mostFrequent > 0 &&
        static_cast<double>(empty + texts - mostFrequent) / (values - mostFrequent) >= threshold)
        return true;
    // True when nothing is left after taking out the most frequent text: no values at all, or one
    // text throughout.
    return values - mostFrequent <= 0;
}

// --- reading fields ------------------------------------------------------------------------------------

bool ClipboardTable::Open(const char* text, int length, bool csvFormat) {
    // A null text leaves the table as it was.
    if (!text) return false;
    text_.assign(text, static_cast<size_t>(length < 0 ? std::strlen(text) : static_cast<size_t>(length)));
    // Drops the UTF-8 byte order mark, which would otherwise stick to the first field and spoil
    // its reading as a number or name.
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) text_.erase(0, 3);
    // Must be set before Reset, which picks the comma or the tab by it.
    csv_ = csvFormat;
    Reset();
    return true;
}

void ClipboardTable::Close() {
    profiles_.clear();
    text_.clear();
    position_ = 0;
}

// Rewinds and also puts the delimiter back to its default. A delimiter chosen or detected earlier
// is lost, so it has to be set again after this call.
void ClipboardTable::Reset() {
    position_ = 0;
    lineNumber_ = 0;
    fieldNumber_ = 0;
    endOfLine_ = false;
    SetDelimiters(csv_ ? kDelimitComma : kDelimitTab);
}

// A delimiter ends a field; a blank is skipped before one. A character in both sets separates as a
// whole run, while a delimiter that is no blank separates singly. So two tabs under kDelimitTab
// enclose an empty field, but two spaces under kDelimitBlank do not.
void ClipboardTable::SetDelimiters(int mode) {
    mode_ = mode;
    twoDelimiters_ = false;
    switch (mode) {
        case kDelimitComma: delimiters_ = ","; blanks_ = " \t"; break;
        case kDelimitSemicolon: delimiters_ = ";"; blanks_ = " \t"; break;
        case kDelimitTab: delimiters_ = "\t"; blanks_ = " "; break;
        case kDelimitBlank: delimiters_ = " \t"; blanks_ = " \t"; break;
        case kDelimitDoubleBlank:
            delimiters_ = " \t";
            blanks_ = " \t";
            twoDelimiters_ = true;
            break;
        // Every delimiter is a blank too, so \"a,,b\" gives two fields here and three under
        // kDelimitComma.
        case kDelimitAny: delimiters_ = " \t,:;/\\|!"; blanks_ = delimiters_; break;
        // Detection calls this method again with the mode it found, which is not kDelimitDetect,
        // so the nesting ends there and mode_ holds the real choice.
        case kDelimitDetect: DetectDelimiter(); break;
        default:
            // Empty sets make the whole line one field; unknown modes land here too.
            mode_ = kDelimitNone;
            delimiters_.clear();
            blanks_.clear();
            break;
    }
}

bool ClipboardTable::SetCharacterSets(const char* delimiters, const char* blanks, const char* quotes, bool stripQuotes,
                                      bool spanLines) {
    std::string d = delimiters ? delimiters : "", b = blanks ? blanks : "", q = quotes ? quotes : "";
    // Checked before any member changes, so a refused call keeps the old sets. A null argument
    // means an empty set.
    if (d.size() > 31 || b.size() > 31 || q.size() > 7) return false;
    delimiters_ = d;
    blanks_ = b;
    quotes_ = q;
    stripQuotes_ = stripQuotes;
    spanLines_ = spanLines;
    return true;
}

bool ClipboardTable::IsDelimiter(char c) const { return c != '\0' && delimiters_.find(c) != std::string::npos; }
bool ClipboardTable::IsBlank(char c) const { return c != '\0' && blanks_.find(c) != std::string::npos; }
bool ClipboardTable::AtLineBreak() const { return position_ >= text_.size() || IsLineEnd(text_[position_]); }

// The returned pointer refers to field_ and holds until the next call. Null means the line has no
// more fields; the cursor then waits at the line break until NextLine moves it.
const char* ClipboardTable::NextField(int* length) {
    if (length) *length = 0;
    if (endOfLine_ && !spanLines_) return nullptr;
    size_t n = text_.size();
    while (position_ < n && IsBlank(text_[position_])) ++position_;
    if (AtLineBreak()) {
        endOfLine_ = true;
        // An empty line has no fields; a line ending after a delimiter has
        // an empty last field.
        if (fieldNumber_ == 0) return nullptr;
        // For \"a,\" the first call returns a and steps over the comma, the second arrives here
        // and returns the empty last field, and the third returns null.
        ++fieldNumber_;
        field_.clear();
        return field_.c_str();
    }
    std::string raw;
    char quote = 0;
    // A quote mark opens a quoted part only at the start of a field; further in it is an ordinary
    // character.
    if (quotes_.find(text_[position_]) != std::string::npos) {
        quote = text_[position_];
        raw += text_[position_++];
        // Delimiters are ignored in here, but a line end still stops the loop, so an unclosed
        // quote can't swallow the lines below.
        while (position_ < n && !IsLineEnd(text_[position_])) {
            char c = text_[position_];
            if (c == quote) {
                if (position_ + 1 < n && text_[position_ + 1] == quote) {
                    raw += quote;  // a doubled quote stands for one
                    position_ += 2;
                    continue;
                }
                // The closing quote stays in the raw text because the stripping at the end looks
                // for a matching pair.
                raw += c;
                ++position_;
                break;
            }
            raw += c;
            ++position_;
        }
    }
    // Also picks up whatever follows a closing quote, which then belongs to the same field.
    while (position_ < n && !IsLineEnd(text_[position_])) {
        char c = text_[position_];
        if (IsDelimiter(c)) {
            if (!twoDelimiters_) break;
            // Only two delimiters in a row end the field; one stays inside.
            if (position_ + 1 < n && IsDelimiter(text_[position_ + 1])) break;
            // A single delimiter at the end of the line ends the field as well. With two required,
            // \"New York  12\" splits into New York and 12.
            if (position_ + 1 >= n || IsLineEnd(text_[position_ + 1])) break;
        }
        raw += c;
        ++position_;
    }
    if (position_ < n && IsDelimiter(text_[position_])) {
        if (IsBlank(text_[position_])) {
            // The whole run counts as one delimiter. If it reaches the line end, the line is
            // closed, so blanks trailing the last field add no empty one.
            while (position_ < n && (IsBlank(text_[position_]) || (twoDelimiters_ && IsDelimiter(text_[position_]))))
                ++position_;
            // A delimiter that is not a blank may follow the blanks.
            if (position_ < n && IsDelimiter(text_[position_]) && !IsBlank(text_[position_])) ++position_;
            else if (AtLineBreak()) endOfLine_ = true;
        } else {
            // Steps over just this one delimiter, so that the next call sees a second one straight
            // away and returns an empty field.
            ++position_;
        }
    } else {
        // The field ran up to the line end without a delimiter; the flag keeps the next call from
        // reporting an empty last field.
        endOfLine_ = true;
    }
    // Trimming comes before the quotes are removed, so white space inside a quoted field survives.
    field_ = TrimmedBlanks(raw, kWhiteSpace);
    if (quote && stripQuotes_ && !field_.empty() && field_.front() == quote) {
        field_.erase(0, 1);
        // An unclosed quote loses only its opening mark.
        if (!field_.empty() && field_.back() == quote) field_.pop_back();
    }
    ++fieldNumber_;
    if (length) *length = static_cast<int>(field_.size());
    return field_.c_str();
}

// Skips whatever is unread on the current line. CR, LF and CR LF each count as one break. A break
// at the very end of the text returns false, so it opens no further line.
bool ClipboardTable::NextLine() {
    size_t n = text_.size();
    while (position_ < n && !IsLineEnd(text_[position_])) ++position_;
    if (position_ >= n || text_[position_] == '\0') {
        position_ = n;
        return false;
    }
    if (text_[position_] == '\r') ++position_;
    if (position_ < n && text_[position_] == '\n') ++position_;
    ++lineNumber_;
    fieldNumber_ = 0;
    endOfLine_ = false;
    return position_ < n;
}

bool ClipboardTable::SkipLine() { return NextLine(); }

bool ClipboardTable::ReadText(char* buffer, int size) {
    int length = 0;
    const char* field = NextField(&length);
    // The field is consumed even when there is nowhere to put it; the result then just says
    // whether there was one.
    if (!field || !buffer || size <= 0) return field != nullptr;
    int copied = std::min(length, size);
    std::memcpy(buffer, field, static_cast<size_t>(copied));
    // The terminator is written only if the field is shorter than the buffer; a longer field is
    // cut to size bytes.
    if (copied < size) buffer[copied] = '\0';
    return true;
}

// Grows by doubling from 2, so series 5 on an empty table gives 8 profiles; seriesCount_, not the
// vector's size, tells how many series there are. Growth moves the profiles, so a reference must
// not be kept across a call with a higher number.
ColumnProfile& ClipboardTable::ProfileFor(int series) {
    if (series >= static_cast<int>(profiles_.size())) {
        size_t grown = std::max<size_t>(2, profiles_.size());
        while (grown <= static_cast<size_t>(series)) grown *= 2;
        profiles_.resize(grown);
    }
    return profiles_[static_cast<size_t>(series)];
}

bool ClipboardTable::ReadNumber(double* value) {
    // Read before NextField, which advances fieldNumber_ and would lead to the neighbour's
    // profile.
    int series = byLines_ ? lineNumber_ : fieldNumber_;
    int length = 0;
    const char* field = NextField(&length);
    *value = NA;
    if (!field) return false;
    const ColumnProfile& profile = ProfileFor(series);
    // Dates are parsed with the flags decided for the whole column, not guessed anew from each
    // field. A field that doesn't fit leaves NA.
    if (profile.type == kColumnDate) {
        DateValue date;
        if (!ParseDate(&date, field, length, nullptr, true, false, nullptr, profile.flags)) return false;
        *value = date.ToNumber();
        return true;
    }
    return ReadColumnNumber(field, length, profile.numberSetting, value);
}

// --- detection -------------------------------------------------------------------------------------------

int ClipboardTable::DetectDelimiter() {
    // Per line: commas, semicolons, tabs, runs of white space, runs of two
    // or more; outside double quotes.
    struct Count {
        // Differences add up the change from each line to the next. Counts 2, 2, 3 give a total of
        // 7 and differences of 1, a variability of 1/7.
        double total = 0, differences = 0, last = 0;
        bool started = false;
        void Add(double value) {
            total += value;
            if (started) differences += std::fabs(value - last);
            last = value;
            started = true;
        }
    } counts[5];
    int lines = 0;
    size_t i = 0, n = text_.size();
    while (i < n) {
        size_t end = i;
        while (end < n && !IsLineEnd(text_[end])) ++end;
        // Empty lines are left out, so blank rows between records don't make a delimiter look
        // irregular.
        if (end > i) {
            int found[5] = {0, 0, 0, 0, 0};
            bool quoted = false;
            size_t runLength = 0;
            for (size_t k = i; k < end; ++k) {
                char c = text_[k];
                if (quoted) {
                    if (c == '"') {
                        if (k + 1 < end && text_[k + 1] == '"') ++k;
                        else quoted = false;
                    }
                    continue;
                }
                if (c == '"') {
                    quoted = true;
                    // A quoted part ends a run of white space, so the blanks on its two sides
                    // count as separate runs.
                    runLength = 0;
                    continue;
                }
                if (std::isspace(static_cast<unsigned char>(c))) {
                    ++runLength;
                    if (c == '\t') ++found[2];
                    bool endsLine = k + 1 >= end;
                    // A run at the end of the line counts for neither run count.
                    size_t look = k + 1;
                    while (look < end && std::isspace(static_cast<unsigned char>(text_[look]))) ++look;
                    bool trailing = look >= end;
                    (void)endsLine;
                    // Each run is counted as it reaches a length, so three blanks between words
                    // add one here and one to the double runs below.
                    if (!trailing && runLength == 1) ++found[3];
                    if (!trailing && runLength == 2) ++found[4];
                    continue;
                }
                runLength = 0;
                if (c == ',') ++found[0];
                else if (c == ';') ++found[1];
            }
            // Zero counts are added as well; a line without the delimiter must raise its
            // variability.
            for (int k = 0; k < 5; ++k) counts[k].Add(found[k]);
            ++lines;
        }
        i = end;
        if (i < n && text_[i] == '\r') ++i;
        if (i < n && text_[i] == '\n') ++i;
        if (i < n && text_[i] == '\0') break;
    }
    struct Candidate {
        double mean, variability;
    };
    auto candidate = [&](int k) {
        Candidate c;
        c.mean = lines ? counts[k].total / lines : 0;
        // A delimiter that doesn't occur gets the variability 1, so its absence doesn't pass for
        // perfect regularity.
        c.variability = counts[k].total > 0 ? counts[k].differences / counts[k].total : 1.0;
        return c;
    };
    // Whether b should replace a. A perfectly even b needs 0.4 of an uneven a's count, a merely
    // steadier one needs 0.7, and a more frequent one may be up to a quarter less steady. Mean 2
    // with variability 0 beats mean 5 with 0.2, since 2 >= 0.4 * 5.
    auto preferred = [](const Candidate& b, const Candidate& a) {
        if (b.variability == 0 && a.variability >= 0.1 && b.mean >= 0.4 * a.mean) return true;
        if (b.variability < a.variability && b.mean >= 0.7 * a.mean) return true;
        return b.mean > a.mean && b.variability <= 1.25 * a.variability;
    };
    Candidate tabs = candidate(2), runs = candidate(3);
    int mode = (counts[2].total == 0 || preferred(runs, tabs)) ? kDelimitBlank : kDelimitTab;
    // The remaining candidates are measured against the white space runs even when tabs were
    // chosen, since a tab is part of such a run too.
    Candidate current = runs;
    struct Next {
        int mode, index;
    } order[] = {{kDelimitComma, 0}, {kDelimitSemicolon, 1}, {kDelimitDoubleBlank, 4}};
    for (const Next& next : order) {
        Candidate other = candidate(next.index);
        // If the current choice doesn't occur at all, the next candidate is taken even at a count
        // of zero. A text with none of the delimiters thus ends at kDelimitDoubleBlank.
        bool take = current.mean == 0 || preferred(other, current);
        // An exact tie goes to the semicolon: lines like \"1,5;2\" hold one comma and one
        // semicolon each and split into 1,5 and 2.
        if (next.mode == kDelimitSemicolon && other.mean > 0 && other.mean == current.mean &&
            other.variability == current.variability)
            take = true;
        if (take) {
            mode = next.mode;
            current = other;
        }
    }
    // Counts of 3, 0, 3 have differences 6 over a total of 6, a variability of 1; so uneven a mark
    // is not accepted, and each line becomes one field.
    if (current.mean > 0 && current.variability > 0.5) mode = kDelimitNone;
    SetDelimiters(mode);
    return mode;
}

// Splits the whole text with the current delimiters. The reading position is lost: the cursor
// stands at the start afterwards.
std::vector<std::vector<std::string>> ClipboardTable::ReadAll() {
    int mode = mode_;
    position_ = 0;
    lineNumber_ = 0;
    fieldNumber_ = 0;
    endOfLine_ = false;
    (void)mode;
    std::vector<std::vector<std::string>> lines;
    while (true) {
        std::vector<std::string> fields;
        int length = 0;
        while (const char* field = NextField(&length)) fields.emplace_back(field, static_cast<size_t>(length));
        // Empty lines in the middle are kept as empty entries, so an index here matches the line
        // number used in reading.
        lines.push_back(std::move(fields));
        if (!NextLine()) break;
    }
    // Lines after the last one that holds a field do not count.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Rewinds by hand because Reset would also replace the delimiter in use.
    position_ = 0;
    lineNumber_ = 0;
    fieldNumber_ = 0;
    endOfLine_ = false;
    return lines;
}

bool ClipboardTable::FitsSeries(const std::string& field, const ColumnProfile& profile) const {
    if (profile.type == kColumnDate) {
        DateValue date;
        return ParseDate(&date, field.c_str(), static_cast<int>(field.size()), nullptr, true, false, nullptr,
                         profile.flags);
    }
    // Any text fits a text series, so a heading above text counts as fitting and can't be told
    // from data this way.
    if (profile.type == kColumnText) return true;
    std::string number = field;
    // The dollar sign goes before the brackets, so \"$(12)\" is tested as 12. Only the test strips
    // them; the sign of the number plays no part here.
    if (!number.empty() && number.front() == '$') number.erase(0, 1);
    if (number.size() >= 2 && number.front() == '(' && number.back() == ')') number = number.substr(1, number.size() - 2);
    double value = NA;
    return ReadColumnNumber(number.c_str(), static_cast<int>(number.size()), profile.numberSetting, &value);
}

// Profiles the records after the first, judges the first against the outcome, and adds it to the
// profiles only if it turns out to be data. Adding it at once would let a heading blur the types
// it is judged by.
void ClipboardTable::DetectLayout(int headerMode, int observations, double threshold) {
    std::vector<std::vector<std::string>> lines = ReadAll();
    profiles_.clear();
    lineCount_ = static_cast<int>(lines.size());
    widestLine_ = 0;
    for (const auto& line : lines) widestLine_ = std::max(widestLine_, static_cast<int>(line.size()));
    seriesCount_ = byLines_ ? lineCount_ : widestLine_;
    int observationCount = byLines_ ? widestLine_ : lineCount_;
    // Turns record and series into line and field, swapped when series run along lines, and
    // returns false where a line is too short.
    auto fieldOf = [&](int record, int series, const std::string** out) {
        int line = byLines_ ? series : record, field = byLines_ ? record : series;
        if (line >= lineCount_ || field >= static_cast<int>(lines[static_cast<size_t>(line)].size())) return false;
        *out = &lines[static_cast<size_t>(line)][static_cast<size_t>(field)];
        return true;
    };
    for (int s = 0; s < seriesCount_; ++s) ProfileFor(s);
    // Record 0 is held back, so the limit counts the records after it.
    for (int record = 1; record < observationCount && record <= observations; ++record) {
        for (int s = 0; s < seriesCount_; ++s) {
            const std::string* field = nullptr;
            if (!fieldOf(record, s, &field)) continue;
            ProfileFor(s).AddValue(field->c_str(), static_cast<int>(field->size()), true, false);
        }
    }
    headerCode_ = 0;
    // A single record has nothing to be compared with, so the header code stays 0 and no types are
    // decided.
    if (observationCount >= 2) {
        for (int s = 0; s < seriesCount_; ++s) ProfileFor(s).Decide(threshold, false, false);
        int fitting = 0, names = 0, empties = 0, firstNonEmpty = -1, lastNonEmpty = -1;
        bool gap = false;
        std::vector<bool> isName(static_cast<size_t>(seriesCount_), false);
        for (int s = 0; s < seriesCount_; ++s) {
            const std::string* field = nullptr;
            if (!fieldOf(0, s, &field) || field->empty()) {
                ++empties;
                continue;
            }
            if (firstNonEmpty < 0) firstNonEmpty = s;
            lastNonEmpty = s;
            // Independent of the name test below: a first entry can count both as fitting and as a
            // name, for instance over a text series.
            if (FitsSeries(*field, ProfileFor(s))) ++fitting;
            const std::string& text = *field;
            // A name begins with a letter or underscore and goes on with letters, digits,
            // underscores, dollar signs or dots: GDP_2001 passes, GDP growth doesn't.
            bool name = std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_';
            for (size_t k = 1; name && k < text.size(); ++k) {
                char c = text[k];
                name = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.';
            }
            isName[static_cast<size_t>(s)] = name;
            if (name) ++names;
        }
        // Without any filled entry firstNonEmpty is -1 and the loop doesn't run. Otherwise any
        // entry between the first and last filled ones that is not a name, empty ones included,
        // makes a gap.
        for (int s = firstNonEmpty; s >= 0 && s <= lastNonEmpty; ++s)
            if (!isName[static_cast<size_t>(s)]) gap = true;
        int c = seriesCount_;
        bool allFitOrEmpty = fitting + empties == c;
        bool allNames = names == c;
        // Allows empty entries at the ends, at most one of them in front. Of four series, an empty
        // entry followed by three names passes, as 3 >= 0.75 * 4.
        bool namesWithEmptyEnds = names + empties == c && names >= 0.75 * c && firstNonEmpty <= 1 && !gap;
        // Mode 0 takes the first record as data and mode 2 as a header; any other mode decides
        // from the entries. Codes 0 and 1 mean data, 2 and above a header, which
        // DetectColumnCalendar relies on.
        if (headerMode == 0) headerCode_ = allFitOrEmpty ? 0 : 1;
        else if (headerMode == 2) headerCode_ = allNames ? 2 : namesWithEmptyEnds ? 3 : 4;
        else if (allFitOrEmpty) headerCode_ = 0;
        else if (allNames) headerCode_ = 2;
        else if (namesWithEmptyEnds) headerCode_ = 3;
        else if (names > fitting) headerCode_ = 4;
        else headerCode_ = 1;
        if (headerCode_ <= 1) {
            // Here a series that the first record doesn't reach gets an empty value, unlike the
            // loop above, which skips short lines.
            for (int s = 0; s < seriesCount_; ++s) {
                const std::string* field = nullptr;
                if (fieldOf(0, s, &field)) ProfileFor(s).AddValue(field->c_str(), static_cast<int>(field->size()), true, false);
                else ProfileFor(s).AddValue("", 0, true, false);
            }
            // The counts now include the first record, so types, widths and number settings have
            // to be decided again.
            for (int s = 0; s < seriesCount_; ++s) ProfileFor(s).Decide(threshold, false, false);
        }
    }
    // Trailing series that held only empty values go; the first stays.
    while (seriesCount_ > 1) {
        const ColumnProfile& last = ProfileFor(seriesCount_ - 1);
        // Width is the longest trimmed value, so 0 on a text series means nothing but empty values
        // were seen.
        if (last.type != kColumnText || last.width != 0) break;
        --seriesCount_;
    }
    if (byLines_) lineCount_ = std::min(lineCount_, seriesCount_);
    else widestLine_ = std::min(widestLine_, seriesCount_);
    position_ = 0;
    lineNumber_ = 0;
    fieldNumber_ = 0;
    endOfLine_ = false;
}

// Works only after DetectLayout has made the column a date; any other column returns false and
// leaves the calendar alone.
bool ClipboardTable::DetectColumnCalendar(int column, DateCalendar* calendar) {
    if (column < 0 || column >= static_cast<int>(profiles_.size()) || profiles_[static_cast<size_t>(column)].type != kColumnDate)
        return false;
    const ColumnProfile& profile = profiles_[static_cast<size_t>(column)];
    std::vector<std::vector<std::string>> lines = ReadAll();
    std::vector<double> dates;
    size_t first = headerCode_ >= 2 ? 1 : 0;
    for (size_t line = first; line < lines.size(); ++line) {
        // Lines too short for the column, and below them fields that don't parse, are left out,
        // because one missing date would make the whole detection fail.
        if (static_cast<size_t>(column) >= lines[line].size()) continue;
        const std::string& field = lines[line][static_cast<size_t>(column)];
        DateValue date;
        if (ParseDate(&date, field.c_str(), static_cast<int>(field.size()), nullptr, true, false, nullptr, profile.flags))
            dates.push_back(date.ToNumber());
    }
    // Needed here because DetectFromDates accepts an empty list and reports success.
    if (dates.empty()) return false;
    unsigned char regular = 0;
    int duplicates = 0, missing = 0, minGap = 0, maxGap = 0;
    // A null order takes the dates in text order as one section. The statistics stay local; the
    // caller gets just the calendar and the success flag.
    return calendar->DetectFromDates(dates.data(), static_cast<int>(dates.size()), nullptr, &regular, &duplicates,
                                     &missing, &minGap, &maxGap);
}
