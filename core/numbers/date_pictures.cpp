// The reader of date display pictures: the tokens of each class are found by
// substring search in a fixed order, the picture must hold nothing else but
// separators, and the layout is recognised from the tokens' order.
#include "core/numbers/date_pictures.h"

#include <span>
#include <string>
#include <vector>

#include "core/text/current_error.h"

namespace {

// Turns a display picture such as mm/dd/yyyy into the family and layout bits of a format word.
// ParseDateFormatPicture normalises the text, lets Tokens::Find locate one token per class, and
// checks that token and separator lengths add up to the whole picture. It then puts the month
// before the day, picks the family from the classes present, and lets DateCode, DateTimeCode,
// TimeCode or PeriodCode choose the layout from spelling and position. The word is written only
// when all of this succeeds.
struct Token {
    std::string text;
    size_t at = std::string::npos;  // 0-based; npos when absent
    bool Found() const { return at != std::string::npos; }
    // An absent token ends at npos, as its text is empty, so comparing its End with the picture's
    // length never matches.
    size_t End() const { return at + text.size(); }
    bool Is(const char* t) const { return Found() && text == t; }
};

// List order decides, not position in the picture, so a longer spelling has to precede any shorter
// one it contains: yyyy before yy, [Q]Q before Q.
Token FindToken(const std::string& picture, std::span<const char* const> list) {
    for (const char* entry : list) {
        const size_t at = picture.find(entry);
        if (at != std::string::npos) return Token{entry, at};
    }
    return Token{};
}

constexpr const char* kMonth[] = {"mm", "MM", "Month", "Mon"};
constexpr const char* kDay[] = {"dd", "DD"};
constexpr const char* kYear[] = {"yyyy", "YYYY", "yy", "YY"};
constexpr const char* kHour[] = {"HH", "hh", "hm"};
constexpr const char* kMinute[] = {"MI", "mi"};
constexpr const char* kSecond[] = {"SS", "ss"};
constexpr const char* kFraction[] = {"SSS", "sss"};
constexpr const char* kPeriod[] = {"[S]S", "S", "[Q]Q", "[q]Q", "[q]q", "Q", "q",
                                   "[M]MM", "[m]MM", "MM", "Mon", "WF", "wf"};

struct Tokens {
    Token month, day, year, hour, minute, second, fraction, period;
    void Find(const std::string& p) {
        month = FindToken(p, kMonth);
        day = FindToken(p, kDay);
        year = FindToken(p, kYear);
        hour = FindToken(p, kHour);
        minute = FindToken(p, kMinute);
        second = FindToken(p, kSecond);
        fraction = FindToken(p, kFraction);
        period = FindToken(p, kPeriod);
        if (period.Is("wf")) period.text = "WF";
    }
};

int Invalid(const std::string& detail) {
    SetErrorWithChars(kErrorInvalidDisplayFormat, "", detail.c_str());
    return -1;
}

// Expects the month before the day, which the swap in ParseDateFormatPicture arranges. Mon dd,
// yyyy gives 5 and Mon dd yyyy gives 4; with the year first, YYYY-MM-DD gives 3.
int DateCode(const Tokens& t, const std::string& p, size_t comma) {
    const bool monthFirst = t.month.Found() && t.month.at == 0;
    const bool yearFirst = t.year.at == 0;
    const bool yearLast = t.year.End() == p.size();
    const bool commaAfterDay = comma != std::string::npos && comma > t.day.at;
    if (monthFirst && yearLast) {
        if (t.month.Is("mm") && t.day.Is("dd")) return 0;
        if ((t.month.Is("mm") && t.day.Is("DD")) || (t.month.Is("MM") && t.day.Is("dd"))) return 1;
        if (t.month.Is("MM") && t.day.Is("DD")) return 2;
        if (t.month.Is("Mon")) return commaAfterDay ? 5 : 4;
        if (t.month.Is("Month")) return commaAfterDay ? 7 : 6;
    }
    if (yearFirst && t.month.at < t.day.at) {
        if (t.month.Is("MM")) return 3;
        if (t.month.Is("Mon")) return 8;
        if (t.month.Is("Month")) return 9;
    }
    return -1;
}

// 0 ending in the minute, 1 in the second, 2 in the fraction; -1 otherwise.
int TimeEnding(const Tokens& t) {
    if (!t.second.Found() && !t.fraction.Found()) return 0;
    if (!t.second.Found() || t.second.at < t.hour.at || t.second.at < t.minute.at) return -1;
    if (!t.fraction.Found()) return 1;
    return t.fraction.at > t.second.at ? 2 : -1;
}

int DateTimeCode(const Tokens& t, const std::string& p) {
    const int ending = TimeEnding(t);
    if (ending < 0) return -1;
    if (t.month.at == 0) {
        if (t.month.Is("mm") && t.day.Is("dd")) return ending;
        if ((t.month.Is("mm") && t.day.Is("DD")) || (t.month.Is("MM") && t.day.Is("dd"))) return 3 + ending;
    }
    // YYYY-MM-DD HH:MI:SS ends in the second, so it gives 6 + 1 = 7.
    if (t.year.at == 0 && t.month.Is("MM") && t.day.Is("DD")) return 6 + ending;
    (void)p;
    return -1;
}

int TimeCode(const Tokens& t, size_t am) {
    if (t.second.Found() && !t.second.Is("SS")) return -1;
    const int ending = TimeEnding(t);
    if (ending < 0) return -1;
    if (t.hour.Is("hh")) return ending;
    if (t.hour.Is("HH")) return 3 + ending;
    // hm needs the am marker, and the minute, second and fraction must all stand before it:
    // hm:MI:SS am gives 6 + 1 = 7.
    if (t.hour.Is("hm")) {
        if (am == std::string::npos || t.minute.at > am) return -1;
        if (t.second.Found() && t.second.at > am) return -1;
        if (t.fraction.Found() && t.fraction.at > am) return -1;
        return 6 + ending;
    }
    return -1;
}

int PeriodCode(const Tokens& t, const std::string& p) {
    if (t.hour.Found() || t.minute.Found() || t.second.Found() || t.fraction.Found()) return -1;
    if (t.period.Is("WF") && t.period.at == 0) return 0;
    if (t.year.Found() && t.year.text.size() == p.size()) return 1;
    if (t.period.Is("Mon") && t.period.at == 0 && t.year.End() == p.size()) return 10;
    if (t.year.at != 0 || !t.period.Found() || t.period.End() != p.size()) return -1;
    const bool gap = t.period.at > t.year.End();
    if (gap) {
        const char before = p[t.period.at - 1];
        if (before != ':' && before != '-') {
            // The error is set here, and -2 tells the caller to return without raising it again
            // with the picture as detail.
            SetError(kErrorInvalidDisplayFormat);
            return -2;
        }
    }
    const std::string& k = t.period.text;
    if (k == "S") return 2;
    if (k == "[S]S") return 3;
    if (k == "Q" || k == "q") return 4;
    if (k == "[Q]Q" || k == "[q]Q" || k == "[q]q") return 5;
    if (k == "MM") return 6;
    if (k == "[M]MM" || k == "[m]MM") return 7;
    // The dash matters only for Mon: YYYY-Mon gives 9, YYYY:Mon and YYYYMon give 8.
    if (k == "Mon") return gap && p[t.period.at - 1] == '-' ? 9 : 8;
    return -1;
}

}  // namespace

int ParseDateFormatPicture(const char* text, unsigned short* word) {
    std::string p = text ? text : "";
    // One pair of enclosing quotes is dropped; a pair with nothing inside then counts as an empty
    // picture.
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    if (p.empty()) return 0;
    unsigned flags = 0;
    int separators = 0;
    for (char c : p)
        if (c == ':' || c == ' ' || c == '-' || c == '.' || c == '/' || c == ',') ++separators;
    // Lower-case mon is rewritten so that mon and month match the Mon and Month tokens; the length
    // does not change.
    for (size_t at = p.find("mon"); at != std::string::npos; at = p.find("mon", at + 3)) p.replace(at, 3, "Mon");
    const size_t am = p.find("am");

    Tokens t;
    t.Find(p);
    // The picture must be made of its tokens and separators alone; tokens
    // that the search finds inside one another count once.
    size_t sum = 0;
    for (const Token* token : {&t.day, &t.year, &t.hour, &t.minute, &t.second, &t.fraction})
        if (token->Found()) sum += token->text.size();
    // In YYYY[M]MM the month search finds the MM inside the period token. Year 4 plus period 5
    // already make the 9 characters, so the month is left out.
    const bool monthInPeriod = t.month.Is("MM") && (t.period.Is("[M]MM") || t.period.Is("[m]MM"));
    if (t.month.Found() && !monthInPeriod) sum += t.month.text.size();
    // The period search can also hit letters of a second or month token, such as the S of SS or
    // the Mon of Month; those must not count twice.
    bool periodCounts = t.period.Found();
    if (t.period.Is("S") && t.second.Is("SS")) periodCounts = false;
    if (t.period.Is("MM") && t.month.Is("MM")) periodCounts = false;
    if (t.period.Is("Mon") && (t.month.Is("Mon") || t.month.Is("Month"))) periodCounts = false;
    if (periodCounts) sum += t.period.text.size();
    sum += static_cast<size_t>(separators) + (am != std::string::npos ? 2 : 0);
    if (sum != p.size()) return Invalid(p) < 0 ? 0 : 0;

    // Day-first pictures are turned into month-first ones, so the layout functions handle one
    // order and the flag keeps the difference: dd/mm/yyyy becomes mm/dd/yyyy. Positions shift with
    // it, so the tokens are searched again.
    if (t.day.Found() && t.month.Found() && t.day.at < t.month.at) {
        const std::string day = t.day.text, month = t.month.text;
        p = p.substr(0, t.day.at) + month + p.substr(t.day.End(), t.month.at - t.day.End()) + day +
            p.substr(t.month.End());
        flags |= 0x2000;
        t.Find(p);
    }
    const size_t comma = p.find(',');
    int family = -1, code = -1;
    if (t.year.Found() && t.day.Found()) {
        // A period token is accepted here only if it is the start of the second or month token
        // found twice.
        const bool periodAtSecondOrMonth =
            !t.period.Found() || (t.second.Found() && t.period.at == t.second.at) ||
            (t.month.Found() && t.period.at == t.month.at);
        if (t.month.Found() && t.hour.Found() && t.minute.Found() && am == std::string::npos && periodAtSecondOrMonth) {
            family = 9;
            code = DateTimeCode(t, p);
        } else if (t.month.Found() && !t.hour.Found() && !t.minute.Found() && !t.second.Found() &&
                   !t.fraction.Found() && am == std::string::npos &&
                   (!t.period.Found() || t.period.Is("MM") || t.period.Is("Mon"))) {
            family = 8;
            code = DateCode(t, p, comma);
        }
    } else if (t.year.Found()) {
        family = 7;
        code = am == std::string::npos ? PeriodCode(t, p) : -1;
    } else if (!t.day.Found()) {
        const bool periodAtSecond = !t.period.Found() || (t.second.Found() && t.period.at == t.second.at);
        if (!t.month.Found() && t.minute.Is("MI") && t.hour.Found() && periodAtSecond) {
            family = 10;
            code = TimeCode(t, am);
        } else {
            family = 7;
            code = am == std::string::npos ? PeriodCode(t, p) : -1;
        }
    }
    if (code == -2) return 0;
    if (family < 0 || code < 0) return Invalid(p) < 0 ? 0 : 0;
    // The mask clears bits 0-8 and 13, so nothing of an earlier layout survives. dd/mm/yy gives
    // 0x2000 + 0x100 + 0x80 = 0x2180.
    if (family != 10 && (t.year.Is("yy") || t.year.Is("YY"))) flags |= 0x100;
    *word = static_cast<unsigned short>((*word & ~0x21FFu) | flags | (family << 4) | code);
    return 1;
}
