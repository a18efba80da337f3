// Sample text into the mask: pairs of date tokens ("1990 1995", "@FIRST+2
// @LAST-2", "1990Q1 1995Q4"), sample names and IF conditions, with the
// errors and the restoring of the previous sample on failure.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/samples/sample.h"
#include "data/samples/sample_tokens.h"
#include "core/text/error_codes.h"

namespace {

// Size of the two stack arrays in ParseRegularPairs. A hundred pairs fit; the start token of one
// more raises an error before anything is stored.
constexpr int kMaxPairs = 100;
// Markers, not real dates: a day of -2 tells ResolveDateToObs to take the section's own edge, the
// first observation when ms is 1 and the last otherwise. They must not go through calendar
// conversion.
const DateValue kFirstOfEachSection(-2, 1);
const DateValue kLastOfEachSection(-2, 2);

bool IsOperatorChar(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }

// A text wholly in quotes loses them; doubled quotes inside become single.
// Any other text is returned as it is.
void StripEnclosingQuotes(vstring& text) {
    // The text changes only in the last statement, so an early return leaves it whole and s stays
    // valid during the loop. For example "a""b" becomes a"b, while "a" "b" is left alone.
    int length = text.Length();
    const char* s = text.c_str();
    if (length < 2 || s[0] != '"' || s[length - 1] != '"') return;
    vstring inner;
    for (int i = 1; i < length - 1; ++i) {
        if (s[i] == '"') {
            if (s[i + 1] != '"' || i + 1 >= length - 1) return;  // two quoted parts, not one
            ++i;
        }
        inner.AppendChar(s[i]);
    }
    text = inner;
}

// The length of a leading ISO date such as 2001-07-04 (digits, '-',
// digits, '-', digits, then the end or an offset sign), 0 when the token
// does not begin with one. Such a date is one date, never a year with an
// offset of -7-4.
int DashedDateLength(const char* s) {
    int at = 0;
    for (int group = 0; group < 3; ++group) {
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(s[at]))) ++at, ++digits;
        if (digits == 0) return 0;
        if (group < 2) {
            if (s[at] != '-') return 0;
            ++at;
        }
    }
    // The result is also the position where the offset may begin: 2001-07-04+3 gives 10. 1990-2
    // gives 0, because no second dash follows the 2, so its dash is later taken as an offset sign.
    return s[at] == 0 || s[at] == '+' || s[at] == '-' ? at : 0;
}

// The first '+' or '-' outside double quotes from position from on, -1
// when none.
int FindOffsetSign(const char* s, int from) {
    bool quoted = false;
    for (int i = from; s[i]; ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && (s[i] == '+' || s[i] == '-')) return i;
    }
    return -1;
}

// Accepts +4, -2 and 7, but not a lone sign or an empty text. Whatever fails here, such as +N or
// -2*3, is left to the formula compiler.
bool IsSignedInteger(const char* s) {
    if (*s == '+' || *s == '-') ++s;
    if (!*s) return false;
    for (; *s; ++s)
        if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    return true;
}

// Parentheses and quotes of a condition must pair up before it is compiled.
bool CheckBalanced(const char* s) {
    // A closing parenthesis too many stops the scan with depth at -1, so ")(" is refused although
    // its counts agree. Parentheses inside quotes are not counted.
    int depth = 0;
    bool quoted = false;
    for (; *s; ++s) {
        if (*s == '"') quoted = !quoted;
        else if (!quoted && *s == '(') ++depth;
        else if (!quoted && *s == ')' && --depth < 0) break;
    }
    if (quoted) {
        SetError(kErrorUnmatchedQuotes);
        return false;
    }
    if (depth != 0) {
        SetError(kErrorUnmatchedParenthesis);
        return false;
    }
    return true;
}

void RaiseCompilerMissing(const char* what) {
    SetErrorWithChars(kErrorInternal, "", what);
}

// The position of " IF " in the text (above 0), -1 when none.
int FindCondition(const char* s) {
    // Callers add 4, the length of " IF ", to reach the condition. The match is in capitals, so
    // the text has to be upper-cased outside quotes first.
    const char* at = std::strstr(s, " IF ");
    return at && at > s ? static_cast<int>(at - s) : -1;
}

// Catches "1990 1995 IF": after trimming, no blank follows the IF, so FindCondition does not see
// it.
bool EndsWithBareIf(const vstring& text) {
    int n = text.Length();
    return n >= 3 && std::strcmp(text.c_str() + n - 3, " IF") == 0;
}

}  // namespace

// --- the SMPL entry point ---------------------------------------------------------------------

void sample::SetFromText(const char* textIn, int warnMode, bool restoreOnError) {
    // Parses the pairs into the mask, then lets the condition clear observations from it, and
    // stores the normalized text at the end. A null text counts as empty and ends in the illegal
    // sample error.
    DropExpandedText();
    if (GetDependency()) DeleteDependencySpec();
    vstring work(textIn ? textIn : "");
    work.Trim();
    vstring normalized, condition;
    bool clipped = false;
    if (work.IsEmpty()) {
        SetError(kErrorIllegalSample);
    } else {
        // The quotes must go before the upper-casing, which skips quoted text; otherwise a
        // lower-case if inside a wholly quoted sample would not be recognised.
        StripEnclosingQuotes(work);
        vstring upper;
        upper.AssignUpperOutsideQuotes(work.c_str());
        work = upper;
        work.Trim();
        ++parseDepth;
        command words(work);
        vstring firstWord(words.NextWord());
        if (firstWord.EqualsChars("IF")) {
            // A condition without dates applies to the whole range: "IF X>0" becomes "@ALL IF
            // X>0", which also puts " IF " above position 0, where FindCondition can report it. A
            // lone IF becomes plain "@ALL".
            vstring all(work.Length() == 2 ? "@ALL" : "@ALL ");
            if (work.Length() > 2) all.Append(work);
            work = all;
        } else if (!firstWord.IsEmpty() && !std::isdigit(static_cast<unsigned char>(firstWord[0])) &&
                   firstWord[0] != '@') {
            // A first word that starts with neither a digit nor @ may name another sample. Finding
            // this very sample is not accepted, since it would be defined from itself.
            sample* found = FindPageSample(page_, firstWord.c_str());
            if (found && found != this) {
                // The nested call runs SetFromText on the combined text, which stores the text and
                // notifies the page itself, so nothing below may run again. Only parseDepth has to
                // be put back.
                SetFromSampleObject(found, words.GetRest().c_str());
                --parseDepth;
                return;
            }
            // The word may still be a date that begins with a letter, so an error left by the
            // lookup must not stop the parsing of the pairs.
            ClearError();
        }
        ParseDatePairs(work.c_str(), &clipped, &normalized);
        if (!ErrorPending()) {
            int at = FindCondition(work.c_str());
            if (at > 0) {
                condition = work.c_str() + at + 4;
                condition.Trim();
            }
            if (condition.IsEmpty() && EndsWithBareIf(work)) SetError(kErrorIllegalSample);
        }
        if (!ErrorPending() && !condition.IsEmpty()) {
            // ApplyCondition hands the member text to the compiler, so the new pairs stand in it
            // while the condition is compiled. The old text must be back before the error branch
            // below, which reads it as the previous sample.
            vstring stored(text);
            SetStoredText(normalized.c_str());
            ApplyCondition(condition, false);
            SetStoredText(stored.c_str());
            // ApplyCondition has by now replaced the condition with its normalized form, so the
            // stored text carries that form and not the typed one.
            normalized.AppendChars(" IF ");
            normalized.Append(condition);
        }
        --parseDepth;
    }

    if (ErrorPending()) {
        // The message has to be taken before ClearError, because it describes the pending error.
        // It then travels as the detail of the "in sample" error.
        vstring detail(ErrorCode() == kErrorRange ? "Range Error" : GetErrorMessage().c_str());
        ClearError();
        if (restoreOnError) {
            // The previous sample is rebuilt by parsing its text again. Passing false for
            // restoreOnError limits this to one nested call, and the local copy is needed because
            // that call replaces the member text.
            vstring previous(text);
            SetFromText(previous.c_str(), 0, false);
            if (!ErrorPending()) {
                // The nested call has already stored the text, updated the bounds and notified the
                // page, so only the error of the rejected text remains to be raised.
                SetErrorWithChars(kErrorInSample, "", detail.c_str());
                return;
            }
            // If even the previous text no longer parses, the sample falls back to all
            // observations, while normalized keeps that text for the storing below.
            ClearError();
            SetAll();
            normalized = previous;
        } else {
            // Without restoring, a failed text leaves a sample that includes nothing. Control then
            // goes on to store what was normalized so far, with the error pending.
            if (count > 0) std::memset(mask_, 0, static_cast<size_t>(count));
            MarkModified();
            UpdateBounds();
        }
        SetErrorWithChars(kErrorInSample, "", detail.c_str());
    } else {
        UpdateBounds();
        // Mode 0 is silent, and so is every mode while a program runs. An empty sample is reported
        // ahead of a clipped one; for clipping, mode 1 shows a message and mode 2 raises an error,
        // though the new sample still stands.
        if (warnMode != 0 && !IsProgramRunning()) {
            if (included == 0) {
                ShowMessageBox(nullptr, "MSG_EXCLAMATION", "WARNING: Sample contains no observations.");
            } else if (clipped && warnMode == 1) {
                ShowMessageBox(
                    nullptr, "MSG_EXCLAMATIONBIG",
                    "WARNING: Sample specification includes observations outside of the workfile range. Only "
                    "observations inside the workfile range have been included.\n\nHINT: Select "
                    "Structure/Resize from the \\Workfile\\Proc menu if you want to expand the workfile range.");
            } else if (clipped && warnMode == 2) {
                SetError(kErrorSampleOutsideRange);
            }
        }
    }
    SetStoredText(normalized.c_str());
    MarkModified();
    if (IsPageCurrentSample()) {
        const DataPageAccess& access = GetDataPageAccess();
        if (access.SampleChanged) access.SampleChanged(page_);
    }
}

// Builds one text from the other sample's text and an optional further condition, then parses it
// like typed text. With "1990 1995 IF X>0" and the rest "IF Y<2" the result is "1990 1995 IF (X>0)
// AND (Y<2)".
void sample::SetFromSampleObject(const sample* other, const char* rest) {
    if (!other || ErrorPending()) return;
    DropExpandedText();
    if (GetDependency()) DeleteDependencySpec();
    vstring combined(other->text);
    command restWords(rest ? rest : "");
    vstring word(restWords.NextWord());
    if (word.EqualsChars("IF")) {
        vstring added(restWords.GetRest());
        added.Trim();
        int at = FindCondition(other->text.c_str());
        if (at > 0) {
            vstring joined;
            // The length at + 3 keeps the " IF" but not the blank after it; the parenthesis
            // appended below brings its own blank.
            joined.AssignSubstring(other->text, 0, at + 3);
            vstring otherCondition(other->text.c_str() + at + 4);
            otherCondition.Trim();
            // Both conditions need their parentheses: without them an OR inside either one would
            // combine wrongly with the joining AND.
            joined.AppendChars(" (");
            joined.Append(otherCondition);
            joined.AppendChars(") AND (");
            joined.Append(added);
            joined.AppendChars(")");
            combined = joined;
        } else {
            combined.Trim();
            combined.AppendChars(" IF ");
            combined.Append(added);
        }
    }
    // A full copy, because the restoring in SetFromText only parses the old text again and may end
    // with all observations. On failure the copy brings back the earlier state directly.
    sample kept(*this);
    ++parseDepth;
    SetFromText(combined.c_str(), 0, true);
    --parseDepth;
    if (ErrorPending()) {
        // The error is set aside so that Copy runs with none pending, and is raised again
        // afterwards for the caller.
        DeferredError failure;
        failure.Capture();
        ClearError();
        Copy(kept);
        failure.Raise();
    }
}

// --- date pairs ---------------------------------------------------------------------------

void sample::ParseDatePairs(const char* textIn, bool* clipped, vstring* normalized) {
    // Fills the mask from the pairs and stops at the IF, which the caller handles. An empty text
    // returns before either output is written, so the caller must initialise both.
    vstring work(textIn ? textIn : "");
    work.Trim();
    StripEnclosingQuotes(work);
    if (work.IsEmpty()) {
        SetError(kErrorIllegalSample);
        return;
    }
    *clipped = false;
    ++parseDepth;
    command cmd(work);
    vstring firstWord(cmd.NextWord());
    vstring out;
    if (firstWord.EqualsChars("@ALL")) {
        out = "@ALL ";
        vstring next(cmd.NextWord());
        // Only IF or the end of the text may follow @ALL; "@ALL 1990" is refused.
        if (!next.IsEmpty() && !next.EqualsChars("IF")) {
            SetError(kErrorIllegalSample);
        } else {
            SetAllTo(true);
        }
    } else {
        // The first word was read only to look for @ALL, so the cursor goes back for the pair
        // parsers to see it again. The panel parser gets no clipped flag, which therefore stays
        // false for panels.
        cmd.ResetCursor();
        if (structure_->IsDatedPanel()) ParsePanelPairs(cmd, &out);
        else ParseRegularPairs(cmd, clipped, &out);
    }
    out.Trim();
    *normalized = out;
    --parseDepth;
}

// Works in two phases: every pair is checked and kept in the arrays first, and the mask is written
// only when all are good. On a false return the old mask is untouched.
bool sample::ParseRegularPairs(command& cmd, bool* clipped, vstring* normalized) {
    long long starts[kMaxPairs], ends[kMaxPairs];
    int pairs = 0;
    while (!ErrorPending()) {
        vstring startToken(cmd.NextWord());
        if (ErrorPending() || startToken.IsEmpty() || startToken.EqualsChars("IF")) break;
        if (pairs == kMaxPairs) {
            // The pair table is full; nothing is written beyond it.
            SetError(kErrorIllegalSample);
            break;
        }
        DateValue date;
        long long offset, s, e;
        // An offset may use up further words of the command, so the end token can be read only
        // after the start token is fully resolved.
        ResolveDateToken(&date, &offset, cmd, startToken, true);
        if (ErrorPending()) break;
        bool outside = ResolveDateToObs(&s, date, offset, true, 0, clipped);
        // Pairs must ascend without sharing an observation. With annual data "1990 1995 1996 2000"
        // passes, while "1990 1995 1995 2000" fails because the second start equals the first end.
        if (pairs > 0 && s <= ends[pairs - 1]) {
            SetError(kErrorRange);
            break;
        }
        if (outside || s >= count) {
            SetError(kErrorSampleOutsideRange);
            break;
        }
        vstring endToken(cmd.NextWord());
        if (ErrorPending()) break;
        if (endToken.IsEmpty() || endToken.EqualsChars("IF")) {
            SetError(kErrorRange);
            break;
        }
        ResolveDateToken(&date, &offset, cmd, endToken, false);
        if (ErrorPending()) break;
        // The result is not needed here: an end before the range gives a negative index, and the
        // comparison with s just below turns that into the range error.
        ResolveDateToObs(&e, date, offset, false, 0, clipped);
        if (e < s) {
            SetError(kErrorRange);
            break;
        }
        if (s < 0) {
            SetError(kErrorSampleOutsideRange);
            break;
        }
        // The tokens now include the offset words that belonged to them. Two blanks separate the
        // pairs, and ParseDatePairs trims the last two.
        normalized->Append(startToken);
        normalized->AppendChar(' ');
        normalized->Append(endToken);
        normalized->AppendChars("  ");
        starts[pairs] = s;
        ends[pairs] = e;
        ++pairs;
    }
    if (!ErrorPending() && pairs == 0) SetError(kErrorIllegalSample);
    if (ErrorPending()) return false;
    if (count > 0) std::memset(mask_, 0, static_cast<size_t>(count));
    // The bounds are opened to the whole range because ApplyCondition visits only first to last.
    // Bounds left from a narrower old sample would let observations escape the condition.
    first = 0;
    last = count - 1;
    MarkModified();
    // Both ends are included, hence the + 1: a pair from 2 to 5 sets four bytes.
    for (int p = 0; p < pairs; ++p)
        std::memset(mask_ + starts[p], 1, static_cast<size_t>(ends[p] - starts[p] + 1));
    return true;
}

bool sample::ParsePanelPairs(command& cmd, vstring* normalized) {
    // Applies each pair to every cross-section separately and collects the result in scratch, so
    // an error in a later pair leaves the real mask as it was.
    int sections = structure_->CrossSectionCount();
    std::vector<unsigned char> scratch(static_cast<size_t>(count) + 1, 0);
    // Holds, for each section, the last index covered so far, counted over the whole page. The
    // start value -1 means no pair yet and also makes an index of -1 fail the test below.
    std::vector<long long> lastEnd(static_cast<size_t>(sections), -1);
    bool anySet = false;
    while (!ErrorPending()) {
        vstring startToken(cmd.NextWord());
        if (ErrorPending() || startToken.IsEmpty() || startToken.EqualsChars("IF")) break;
        DateValue startDate, endDate;
        long long startOffset, endOffset;
        ResolveDateToken(&startDate, &startOffset, cmd, startToken, true);
        if (ErrorPending()) break;
        vstring endToken(cmd.NextWord());
        if (ErrorPending()) break;
        if (endToken.IsEmpty() || endToken.EqualsChars("IF")) {
            SetError(kErrorRange);
            break;
        }
        ResolveDateToken(&endDate, &endOffset, cmd, endToken, false);
        if (ErrorPending()) break;
        normalized->Append(startToken);
        normalized->AppendChar(' ');
        normalized->Append(endToken);
        normalized->AppendChars("  ");
        for (int section = 0; section < sections; ++section) {
            long long s, e;
            ResolveDateToObs(&s, startDate, startOffset, true, section, nullptr);
            // A pair that overlaps an earlier one or starts outside the section is skipped for
            // that section only, without an error.
            if (!(lastEnd[section] < s && s < count)) continue;
            ResolveDateToObs(&e, endDate, endOffset, false, section, nullptr);
            // A section that lies wholly after the pair gets its first observation as start but -1
            // as end, so it sets nothing.
            if (e >= s && s >= 0) {
                std::memset(scratch.data() + s, 1, static_cast<size_t>(e - s + 1));
                lastEnd[section] = e;
                anySet = true;
            }
        }
    }
    // It is enough that one section received observations; the error comes only when no pair
    // matched anywhere.
    if (!ErrorPending() && !anySet) SetError(kErrorRange);
    if (ErrorPending()) return false;
    if (count > 0) std::memcpy(mask_, scratch.data(), static_cast<size_t>(count));
    first = 0;
    last = count - 1;
    MarkModified();
    return true;
}

// --- date tokens ------------------------------------------------------------------------------

void SplitDateToken(command& cmd, vstring& token, vstring* dateText, vstring* offsetText) {
    // Finds the offset inside the token, as in "@LAST-2", or at the head of the next word, as in
    // "@LAST -2". Without an offset, offsetText stays empty.
    vstring upper;
    upper.AssignUpperOutsideQuotes(token.c_str());
    token = upper;
    *offsetText = "";
    int sign = FindOffsetSign(token.c_str(), DashedDateLength(token.c_str()));
    if (sign >= 0) {
        dateText->AssignSubstring(token, 0, sign);
        *offsetText = token.c_str() + sign;
    } else {
        *dateText = token;
        vstring next(cmd.NextWord());
        if (!next.IsEmpty() && (next[0] == '+' || next[0] == '-')) {
            *offsetText = next;
            token.AppendChar(' ');
            token.Append(next);
        } else if (!next.IsEmpty()) {
            // The word belongs to the caller, usually as the end date, so it is given back. After
            // an empty read there is nothing to give back.
            cmd.StepBack();
        }
    }
    if (offsetText->IsEmpty()) return;
    // An offset written as an expression may run over several words: the
    // words go on while one ends or the next begins with an operator.
    for (;;) {
        // For "@LAST - N * 2" the offset grows from "-" to "-N", then takes "*" because the next
        // word begins with an operator, and ends as "-N*2", while token keeps the blanks. If the
        // words run out after an operator, the loop ends with the offset as it stands.
        while (offsetText->Length() > 0 && IsOperatorChar((*offsetText)[offsetText->Length() - 1])) {
            vstring more(cmd.NextWord());
            if (more.IsEmpty()) break;
            offsetText->Append(more);
            token.AppendChar(' ');
            token.Append(more);
        }
        vstring next(cmd.NextWord());
        if (!next.IsEmpty() && IsOperatorChar(next[0])) {
            offsetText->Append(next);
            token.AppendChar(' ');
            token.Append(next);
            continue;
        }
        if (!next.IsEmpty()) cmd.StepBack();
        return;
    }
}

// Gives the date and the offset separately, because the offset counts observations and can be
// applied only in ResolveDateToObs, where the position of the date is known. It also extends token
// by the words it reads.
void sample::ResolveDateToken(DateValue* date, long long* offset, command& cmd, vstring& token, bool atStart) {
    *offset = 0;
    vstring dateText, offsetText;
    SplitDateToken(cmd, token, &dateText, &offsetText);
    dateText.Unquote();
    dateText.Trim();
    if (!offsetText.IsEmpty()) {
        // Plain integers are converted here, so samples such as "@FIRST+2" work even when no
        // formula compiler is registered.
        if (IsSignedInteger(offsetText.c_str())) {
            *offset = std::strtoll(offsetText.c_str(), nullptr, 10);
        } else {
            const FormulaEvaluationAccess& compiler = GetFormulaEvaluationAccess();
            if (!compiler.EvaluateInteger) {
                RaiseCompilerMissing("an offset written as an expression needs the formula compiler");
                return;
            }
            if (!compiler.EvaluateInteger(offsetText.c_str(), offset)) return;
        }
    }
    ResolveDateKeyword(date, dateText.c_str(), atStart, false, true);
}

void sample::ResolveDateKeyword(DateValue* date, const char* textIn, bool atStart, bool byPicture,
                                bool panelMarkers) {
    const SampleStructure& structure = *structure_;
    // Keywords are compared exactly, so the text must arrive upper-cased and trimmed. With atStart
    // false, dates are taken at the end of their period.
    if (textIn[0] == '@') {
        if (std::strcmp(textIn, "@FIRSTMAX") == 0) *date = structure.LatestFirstDate();
        else if (std::strcmp(textIn, "@FIRSTMIN") == 0) *date = structure.EarliestFirstDate();
        else if (std::strcmp(textIn, "@LASTMAX") == 0) *date = structure.LatestLastDate();
        else if (std::strcmp(textIn, "@LASTMIN") == 0) *date = structure.EarliestLastDate();
        else if (std::strcmp(textIn, "@FIRST") == 0) {
            *date = structure.EarliestFirstDate();
            // When the sections begin on different dates, no single date can stand for @FIRST, so
            // the marker is returned before the calendar conversion at the end of this branch.
            // Without panelMarkers the earliest date is used instead.
            if (panelMarkers && !structure.LatestFirstDate().Equals(*date)) {
                *date = kFirstOfEachSection;
                return;
            }
        } else if (std::strcmp(textIn, "@LAST") == 0) {
            *date = structure.LatestLastDate();
            // The mirror case of @FIRST: the marker is needed when the sections end on different
            // dates, otherwise the common last date is converted below.
            if (panelMarkers && !structure.EarliestLastDate().Equals(*date)) {
                *date = kLastOfEachSection;
                return;
            }
        } else {
            SetErrorWithChars(kErrorIllegalDate, "", textIn);
            *date = DateValue::Missing();
            return;
        }
        *date = calendar.ConvertDate(*date, false, !atStart);
        return;
    }
    if (byPicture) {
        *date = ParseCalendarPeriodText(calendar, textIn, !atStart, DateFormatSetting());
        return;
    }
    if (!ParseDate(date, textIn, static_cast<int>(std::strlen(textIn)), nullptr, false, !atStart, &calendar,
                   DefaultDateTextFlags()) ||
        date->IsMissing()) {
        SetErrorWithChars(kErrorIllegalDate, "", textIn);
        *date = DateValue::Missing();
    }
}

// Turns a date and offset into an observation index and returns true when it lies outside. A start
// before the range moves up to the first observation and an end after it moves down to the last,
// both noted through clipped; a start past the end or an end before the beginning counts as
// outside.
bool sample::ResolveDateToObs(long long* index, const DateValue& date, long long offset, bool atStart, int section,
                              bool* clipped) const {
    const SampleStructure& structure = *structure_;
    auto clip = [clipped]() {
        if (clipped) *clipped = true;
    };
    if (!structure.HasDatedIdentifiers()) {
        bool notAPeriodStart = false;
        // Without dated identifiers the calendar gives the index directly. An annual range from
        // 1990 turns 1985 into -5, which as a start becomes 0 and is noted as clipped.
        long long i = calendar.DateToIndex(date, false, &notAPeriodStart) + offset;
        if (atStart) {
            if (i < 0) {
                i = 0;
                clip();
            }
            *index = i;
            return i >= count;
        }
        // Only an end steps back by one when DateToIndex has set the flag; a start keeps its
        // index.
        if (notAPeriodStart) --i;
        if (i < 0) {
            *index = i;
            return true;
        }
        if (i >= count) {
            i = count - 1;
            clip();
        }
        *index = i;
        return false;
    }
    if (structure.CrossSectionCount() != 1) {
        int a, b;
        // A section number out of range, or one without a range, counts as outside; a and b hold
        // nothing usable then.
        if (section < 0 || section >= structure.CrossSectionCount() || !structure.GetCrossSectionRange(section, &a, &b)) {
            *index = -1;
            return true;
        }
        long long i;
        if (date.day == -2) {
            // In a section from 10 to 19, @FIRST+2 gives 12 and @LAST-2 gives 17.
            i = (date.ms == 1 ? a : b) + offset;
            if (atStart && i < a) {
                i = a;
                clip();
            }
            if (!atStart && i > b) {
                i = b;
                clip();
            }
        } else {
            long long found;
            // A date that no observation of the section reaches leaves the
            // search past the section's edge, and the end is then outside.
            if (atStart) {
                found = a;
                while (found <= b && structure.GetObsDate(found, true).IsBefore(date)) ++found;
            } else {
                found = b;
                while (found >= a && structure.GetObsDate(found, false).IsAfter(date)) --found;
            }
            // Without an offset, a date past the search's far edge has no observation in this
            // section. With an offset the search result is pulled back to the edge, because the
            // offset may still lead into the section.
            if ((found > b || found < a) && offset == 0) {
                *index = found > b ? count : -1;
                return true;
            }
            if (found > b) found = b;
            if (found < a) found = a;
            if (offset != 0) {
                // The date may lie beyond the edge, so the calendar distance to it is taken out of
                // the offset. If an annual section begins in 1990, then 1988+3 has a distance of
                // 2, the offset shrinks to 1 and the result is 1991.
                if ((found == a && offset > 0) || (found == b && offset < 0)) {
                    DateValue edge = structure.GetObsDate(found, false);
                    long long distance = calendar.DateToIndex(edge, false) - calendar.DateToIndex(date, false);
                    offset -= distance;
                }
                i = found + offset;
                if (atStart && i < a) i = a;
                if (!atStart && i > b) i = b;
            } else {
                i = found;
                if (date.IsBefore(structure.EarliestFirstDate()) ||
                    date.IsAfter(structure.GetObsDate(structure.count - 1, true)))
                    clip();
            }
        }
        // The raw index must not be returned here, since it would point into a neighbouring
        // section. -1 and count stand for before and after.
        if (i < a) {
            *index = -1;
            return true;
        }
        if (i > b) {
            *index = count;
            return true;
        }
        *index = i;
        return false;
    }
    // Dated by identifiers without cross-sections.
    long long found;
    // A start takes the first observation not before the date, an end the last one not after it.
    // With observations on the 3rd, 10th and 20th, a start on the 5th and an end on the 15th both
    // give index 1.
    if (atStart) {
        found = 0;
        while (found < count && structure.GetObsDate(found, true).IsBefore(date)) ++found;
    } else {
        found = count - 1;
        while (found >= 0 && structure.GetObsDate(found, false).IsAfter(date)) --found;
    }
    long long i = found;
    if (offset != 0) {
        // Same correction as for sections. With annual data from 1990 to 1995, the start 1997-3
        // finds count, 6; the distance from 1997 to 1995 is -2, so the offset becomes -1, found
        // becomes 5 and the index 4 is 1994.
        if ((atStart && (found == 0 || found == count)) || (!atStart && found == count - 1)) {
            DateValue edge = structure.GetObsDate(found <= 0 ? 0 : count - 1, false);
            offset -= calendar.DateToIndex(edge, false) - calendar.DateToIndex(date, false);
            if (found == count) found = count - 1;
        }
        i = found + offset;
        if (atStart && i < 0) {
            i = 0;
            clip();
        }
        if (!atStart && i >= count) {
            i = count - 1;
            clip();
        }
    } else if ((atStart && date.IsBefore(structure.GetObsDate(0, false))) ||
               (!atStart && date.IsAfter(structure.GetObsDate(count - 1, true)))) {
        clip();
    }
    *index = i;
    return i < 0 || i >= count;
}

// Keywords and ranges without dated identifiers go to the base method, which rewrites the token;
// the probe copy keeps it unchanged on the other paths. A date after the last observation gives
// count, an unreadable one -1.
long long sample::ParseObsToken(vstring& token, int dateOrder, bool atEnd) {
    vstring probe(token);
    probe.Unquote();
    probe.ToUpper();
    if (probe[0] == '@' || !structure_->HasDatedIdentifiers()) return vsample::ParseObsToken(token, dateOrder, atEnd);
    // In a panel the same date can occur in several sections, so a date alone does not name one
    // observation.
    if (structure_->CrossSectionCount() != 1) {
        SetError(kErrorPanelDate);
        return 0;
    }
    DateValue date = ParseDateText(probe.c_str());
    if (date.IsMissing()) return -1;
    if (date.IsAfter(GetPeriodStart(count - 1))) return count;
    long long low = 0, high = count - 1;
    // Finds the first observation that does not start before the date. This needs period starts in
    // ascending order, and the test above ensures that the answer lies between low and high.
    while (low < high) {
        long long middle = (low + high) / 2;
        if (GetPeriodStart(middle).IsBefore(date)) low = middle + 1;
        else high = middle;
    }
    return low;
}

// --- conditions -------------------------------------------------------------------------------

void sample::ApplyCondition(vstring& condition, bool updateBounds) {
    // Clears mask bytes for which the condition does not hold and never sets one, so the pairs
    // must be in the mask beforehand. The condition text is replaced only after success.
    if (ErrorPending()) return;
    vstring upper;
    upper.AssignUpperOutsideQuotes(condition.c_str());
    if (!CheckBalanced(upper.c_str())) return;
    const FormulaEvaluationAccess& compiler = GetFormulaEvaluationAccess();
    if (!compiler.Compile || !compiler.Evaluate) {
        RaiseCompilerMissing("IF conditions of sample text need the formula compiler");
        return;
    }
    vstring normalizedCondition;
    void* formula = compiler.Compile(upper.c_str(), text.c_str(), &normalizedCondition);
    if (!formula) {
        // Supplies an error when the compiler returns nothing without raising one, so that callers
        // can rely on ErrorPending alone.
        if (!ErrorPending()) SetError(kErrorSyntax);
        return;
    }
    for (int i = first; i <= last && i < count; ++i) {
        if (!mask_[i]) continue;
        double value = compiler.Evaluate(formula, i);
        // A failure at one observation counts as NA and drops only that observation; with the
        // error left pending, the following ones would be dropped as well.
        if (ErrorPending()) {
            ClearError();
            value = NA;
        }
        // NA needs its own test, because it does not compare equal to zero and would otherwise
        // count as true.
        if (IsNA(value) || value == 0) mask_[i] = 0;
    }
    if (compiler.Release) compiler.Release(formula);
    condition = normalizedCondition.IsEmpty() ? upper : normalizedCondition;
    MarkModified();
    if (updateBounds) UpdateBounds();
}

// Handles pairs and condition in separate steps, and on failure stores the text as given, so that
// a later Refresh can try the same definition again.
void sample::ApplyDefinition(const char* textIn, int warnMode) {
    DropExpandedText();
    vstring given(textIn ? textIn : "");
    vstring upper;
    upper.AssignUpperOutsideQuotes(given.c_str());
    vstring pairs(upper), condition;
    int at = FindCondition(upper.c_str());
    if (at > 0) {
        pairs.AssignSubstring(upper, 0, at);
        condition = upper.c_str() + at + 4;
        condition.Trim();
    }
    pairs.Trim();
    // Text that holds only blanks before its IF leaves no pairs, which means the whole range.
    // Restoring is off because the given text is to be kept instead of the previous one.
    SetFromText(pairs.IsEmpty() ? "@ALL" : pairs.c_str(), warnMode, false);
    if (ErrorPending()) {
        SetStoredText(given.c_str());
        return;
    }
    liveCondition = true;
    if (condition.IsEmpty()) return;
    // The condition is evaluated over the pairs now; it does not yet live on
    // as a dependency on its series.
    vstring pairText(text);
    // The bounds from SetFromText cover the pairs alone, so they are recomputed after the
    // condition has removed observations.
    ApplyCondition(condition, true);
    if (ErrorPending()) {
        vstring detail(GetErrorMessage());
        ClearError();
        SetStoredText(given.c_str());
        if (count > 0) std::memset(mask_, 0, static_cast<size_t>(count));
        UpdateBounds();
        SetErrorWithChars(kErrorInSample, "", detail.c_str());
        return;
    }
    // pairText holds the pairs as SetFromText normalized them, and the condition is now in the
    // form the compiler returned.
    pairText.AppendChars(" IF ");
    pairText.Append(condition);
    SetStoredText(pairText.c_str());
}

void sample::Reapply() {
    // A copy is passed because SetFromText replaces the member text while it works.
    vstring own(text);
    SetFromText(own.c_str(), 0, true);
    if (ErrorPending()) {
        ShowError();
        SetAll();
    }
}

bool sample::Refresh() {
    const SampleStructure* structure = PageStructureOf(page_);
    // When the page's number of observations has changed, the calendar, the count and a new mask
    // must be in place before the definition is applied, since the parsing writes up to count
    // bytes into the mask.
    if (structure && structure->count != count) {
        frequency = structure->frequency;
        calendar = structure->calendar;
        count = structure->count;
        AllocateMask(count + 1);
        SetStructure(structure);
    }
    vstring own(text);
    ApplyDefinition(own.c_str(), 0);
    // A definition that fails on the new range leaves an empty mask and its text in place; the
    // error does not reach the caller, and the result is true either way.
    ClearError();
    return true;
}
