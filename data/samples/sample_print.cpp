// Sample text printed back: as stored, expanded (every pair as the dates it
// resolves to on the page, so keywords and offsets become dates) and shaped
// for display (frequency letters or ':' in dates, the condition's case).
#include <cctype>
#include <cstring>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/sample.h"
#include "data/samples/sample_tokens.h"

namespace {

// The cast matters because isdigit is undefined for a negative char, which a byte above 127 can
// be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Expansion re-reads the stored text token by token and prints each resolved pair through
// FormatDatePair. The result is kept in expandedText_, so later calls return it without resolving
// again until DropExpandedText is called.
const vstring& sample::GetText(bool expand) {
    if (!expand) return text;
    if (expandedText_) return *expandedText_;
    command cmd(text);
    vstring out;
    vstring word(cmd.NextWord());
    bool failed = false;
    // @ALL stands in place of the date pairs, so it becomes one pair, the earliest and the latest
    // date, and the next word can only start the condition.
    if (word.EqualsChars("@ALL")) {
        out = EarliestLatestText(false);
        out.AppendChar(' ');
        out.Append(EarliestLatestText(true));
        word = cmd.NextWord();
    } else {
        while (!word.IsEmpty() && !word.EqualsChars("IF")) {
            DateValue startDate, endDate;
            long long startOffset, endOffset;
            // The command is passed along with the word so that the call can read on in the text.
            // The last argument tells the start of a pair from its end.
            ResolveDateToken(&startDate, &startOffset, cmd, word, true);
            vstring endToken(cmd.NextWord());
            if (ErrorPending() || endToken.IsEmpty()) {
                failed = true;
                break;
            }
            ResolveDateToken(&endDate, &endOffset, cmd, endToken, false);
            if (ErrorPending()) {
                failed = true;
                break;
            }
            if (!out.IsEmpty()) out.AppendChar(' ');
            out.Append(FormatDatePair(startDate, startOffset, true));
            out.AppendChar(' ');
            out.Append(FormatDatePair(endDate, endOffset, false));
            word = cmd.NextWord();
        }
    }
    // A pair that lacks its end or does not resolve discards the whole expansion: the stored text
    // is printed instead, the error is cleared, and this fallback is cached like any other result.
    if (failed || ErrorPending()) {
        ClearError();
        out = text;
    } else if (!word.IsEmpty()) {
        out.AppendChar(' ');
        out.Append(word);
        out.AppendChar(' ');
        out.Append(cmd.GetRest().TrimmedLeft());
    }
    expandedText_ = new vstring(out);
    return *expandedText_;
}

// On a page that is not a dated panel the pair's date and offset become one observation label. A
// dated panel has no single observation for a date, so there the date is printed, with whatever
// part of the offset could not be worked into it.
vstring& sample::FormatDatePair(const DateValue& date, long long offset, bool atStart) const {
    const SampleStructure& structure = *structure_;
    if (!structure.IsDatedPanel()) {
        long long index;
        ResolveDateToObs(&index, date, offset, atStart, 0, nullptr);
        return FormatObsLabel(index);
    }
    vstring& out = NextTempString();
    // Day -2 marks a keyword rather than a date; ms 1 is the first observation and any other value
    // the last. The offset stays beside it, giving for example @first+2.
    if (date.day == -2) {
        out = date.ms == 1 ? "@first" : "@last";
    } else {
        DateValue moved = date;
        DateValue earliest = structure.EarliestFirstDate(), latest = structure.LatestLastDate();
        if (offset != 0) {
            // When every identifier date is a calendar period, the offset can be counted on the
            // calendar and vanishes into the date. Otherwise only the part that leads from outside
            // the page's dates to their edge is absorbed: a start 3 periods before the earliest
            // date with offset +5 becomes the earliest date with +2.
            if (structure.DatesFollowCalendar()) {
                moved = calendar.IndexToDate(calendar.DateToIndex(date, false) + offset, !atStart);
                offset = 0;
            } else if (date.IsBefore(earliest) && offset > 0) {
                long long distance = calendar.DateToIndex(earliest, false) - calendar.DateToIndex(date, false);
                if (offset >= distance) {
                    moved = earliest;
                    offset -= distance;
                }
            } else if (date.IsAfter(latest) && offset < 0) {
                long long distance = calendar.DateToIndex(date, false) - calendar.DateToIndex(latest, false);
                if (-offset >= distance) {
                    moved = latest;
                    offset += distance;
                }
            }
        }
        // The target is taken as a period start, because moved may hold the last millisecond of
        // its period and would then compare as later than a latest date that is itself a period
        // start. Targets beyond either edge print as that edge without an offset: 3 periods before
        // the earliest date with +2 gives just the earliest date.
        DateValue reached = calendar.IndexToDate(calendar.DateToIndex(moved, false) + offset, false);
        if (reached.IsBefore(earliest)) {
            moved = earliest;
            offset = 0;
        } else if (reached.IsAfter(latest)) {
            moved = latest;
            offset = 0;
        }
        out = FormatPageDate(moved);
    }
    // Only the plus sign is added by hand, since a negative number brings its own minus.
    if (offset > 0) {
        out.AppendChar('+');
        out.Append(IntToString(offset));
    } else if (offset < 0) {
        out.Append(IntToString(offset));
    }
    return out;
}

// A non-empty textIn is shaped in place of the sample's own text, and expand then has no effect.
// Dates and condition are treated separately: separators change only before the condition, letter
// case only from its IF onwards.
vstring& sample::FormatText(bool lowerCondition, const char* textIn, bool expand) {
    vstring& out = NextTempString();
    out = textIn && *textIn ? vstring(textIn) : GetText(expand);
    int length = out.Length();
    const char* s = out.c_str();
    // The condition starts at the first "IF" after the first character.
    int condition = length;
    // Starting at 1 keeps s[i - 1] inside the text, and s[i + 2] reaches at most the terminating
    // null. A sample without date pairs is still recognised, because NormalizeText stores it with
    // a blank before IF. The match is for capitals only.
    for (int i = 1; i + 1 < length; ++i) {
        if (s[i] == 'I' && s[i + 1] == 'F' && s[i - 1] == ' ' && (s[i + 2] == ' ' || s[i + 2] == 0)) {
            condition = i;
            break;
        }
    }
    char letter = 0;
    if (frequency == kFrequencyQuarterly) letter = 'Q';
    else if (frequency == kFrequencyMonthly) letter = 'M';
    else if (frequency == kFrequencySemiannual) letter = 'S';
    vstring shaped(out);
    char* p = shaped.TextPointer();
    // Other frequencies have no letter, so their dates stay as they are. For quarterly data 1990:1
    // becomes 1990Q1 when the setting asks for letters, and 1990Q1 becomes 1990:1 when it does
    // not.
    if (letter && p) {
        char replacement = FrequencyLettersSetting() ? letter : ':';
        bool quoted = false, inOffset = false;
        for (int i = 2; i < condition - 1 && i < length - 1; ++i) {
            char c = p[i];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            // An offset runs from its sign to the next blank; separators inside it belong to an
            // expression and not to a date, so they are left alone.
            if (c == '+' || c == '-') inOffset = true;
            else if (c == ' ') inOffset = false;
            if (inOffset) continue;
            if ((c == ':' || c == '.' || c == letter) && IsDigit(p[i - 1]) && IsDigit(p[i + 1])) p[i] = replacement;
        }
    }
    if (p) {
        bool quoted = false;
        // Text in double quotes keeps its case, since changing it would change the string values
        // that the condition compares with.
        for (int i = condition; i < length; ++i) {
            if (p[i] == '"') quoted = !quoted;
            else if (!quoted)
                p[i] = static_cast<char>(lowerCondition ? std::tolower(static_cast<unsigned char>(p[i]))
                                                        : std::toupper(static_cast<unsigned char>(p[i])));
        }
    }
    out = shaped;
    return out;
}

// Text without a sign or @ is returned unparsed. Otherwise its first date token is resolved to an
// observation label; if that fails, the original text comes back and the error stays pending for
// the caller.
vstring& sample::ResolveDateExpression(const char* textIn, bool atStart) {
    vstring& out = NextTempString();
    out = textIn ? textIn : "";
    if (!std::strpbrk(out.c_str(), "+-@")) return out;
    command cmd(out);
    vstring token(cmd.NextWord());
    DateValue date;
    long long offset, index;
    ResolveDateToken(&date, &offset, cmd, token, atStart);
    if (ErrorPending()) return out;
    ResolveDateToObs(&index, date, offset, atStart, 0, nullptr);
    out = FormatObsLabel(index);
    return out;
}

// Text that is passed in is only trimmed and changed in case as a whole. Without any, the current
// sample of the current page is printed expanded, or an empty string when there is no such sample.
vstring& FormatSampleTextForDisplay(const char* textIn, bool lowerCase) {
    vstring& out = NextTempString();
    if (textIn && *textIn) {
        out = textIn;
        out.Trim();
        if (lowerCase) out.ToLower();
        else out.ToUpper();
        return out;
    }
    sample* current = PageCurrentSample(GetCurrentPage());
    out = current ? current->FormatText(lowerCase, "", true) : vstring("");
    return out;
}

// --- day order ------------------------------------------------------------------------------

void sample::DropCache() {
    // The expansion goes first because its dates were printed under the previous setting. The
    // normalised text is copied to a local before it replaces the text it was made from.
    DropExpandedText();
    vstring normalized(NormalizeText(text.c_str()));
    SetStoredText(normalized.c_str());
}

// Rebuilds the text with single blanks between the tokens and passes every date through
// NormalizeDateToken. The condition is carried over unparsed, in capitals outside quotes.
vstring& sample::NormalizeText(const char* textIn) {
    vstring& out = NextTempString();
    vstring upper;
    upper.AssignUpperOutsideQuotes(textIn ? textIn : "");
    command cmd(upper);
    vstring word(cmd.NextWord());
    if (word.EqualsChars("@ALL")) {
        out = upper;
        return out;
    }
    vstring result;
    while (!word.IsEmpty() && !word.EqualsChars("IF")) {
        if (!result.IsEmpty()) result.AppendChar(' ');
        result.Append(NormalizeDateToken(word, cmd, true));
        vstring endWord(cmd.NextWord());
        // A start without an end is kept as it stands, and the word is handed on so that a
        // following IF still brings its condition along.
        if (endWord.IsEmpty() || endWord.EqualsChars("IF")) {
            word = endWord;
            break;
        }
        result.AppendChar(' ');
        result.Append(NormalizeDateToken(endWord, cmd, false));
        word = cmd.NextWord();
    }
    if (word.EqualsChars("IF")) {
        result.AppendChars(" IF ");
        result.Append(cmd.GetRest().TrimmedLeft());
    }
    out = result;
    return out;
}

// Dates are read in the order opposite to the current setting and written in the current one, so
// this must run once per change of the order; a second run would swap day and month again. With
// day first now set, 3/4/2001 is read as March 4 and becomes 04/03/2001.
vstring& sample::NormalizeDateToken(vstring& token, command& cmd, bool atStart) {
    vstring& out = NextTempString();
    vstring dateText, offsetText;
    SplitDateToken(cmd, token, &dateText, &offsetText);
    bool quoted = dateText.Length() >= 2 && dateText[0] == '"';
    dateText.Unquote();
    dateText.Trim();
    vstring rewritten(dateText);
    if (dateText[0] != '@') {
        // Count the parts of the date: a day, a month and a year make three.
        // A four-digit first part is a year first and reads the same in
        // either order.
        const char* s = dateText.c_str();
        int parts = 0, position = 0;
        bool firstPart = true;
        while (s[position]) {
            if (!std::isalnum(static_cast<unsigned char>(s[position]))) {
                ++position;
                continue;
            }
            int start = position;
            while (std::isalnum(static_cast<unsigned char>(s[position]))) ++position;
            int length = position - start;
            if (firstPart && length == 4) break;
            firstPart = false;
            if (length > 1 || (s[start] >= '1' && s[start] <= '8')) ++parts;
        }
        // With fewer than three parts, as in 5/2001, there is no day and month to swap. A date
        // that fails to parse or to print also keeps its text.
        if (parts > 2) {
            int order = DateFormatSetting();
            DateValue date;
            if (ParseDate(&date, dateText.c_str(), dateText.Length(), nullptr, false, !atStart, &calendar,
                          DateTextFlagsOfOrder(!order)) &&
                !date.IsMissing()) {
                char buffer[33];
                int written = 0;
                if (FormatDate(date, order ? "DD/MM/YYYY" : "MM/DD/YYYY", buffer, 32, &written, &calendar, false))
                    rewritten.AssignFromBytes(buffer, written);
            }
        }
    }
    // The quotes were taken off for parsing and go back around the date alone, before the offset
    // is appended.
    if (quoted) rewritten.QuotePlain();
    out = rewritten;
    out.Append(offsetText);
    return out;
}
