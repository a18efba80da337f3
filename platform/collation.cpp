// A three-level collation of Windows-1252 text: base letters, accents, case.
#include "platform/collation.h"

#include <cstdint>

namespace platform {
namespace {

// One collation unit of a character: its primary weight (the base letter,
// digit or symbol), its accent (0 none) and its case (0 lower or uncased,
// 1 upper). A character yields one or two units.
struct Unit {
    uint16_t primary;
    uint8_t accent;
    uint8_t upper;
};

constexpr uint16_t kDigitBase = 0x200;
constexpr uint16_t kLetterBase = 0x300;

uint16_t Letter(char base) { return static_cast<uint16_t>(kLetterBase + (base - 'a')); }

// Accent codes, in the order in which accented forms follow the plain letter.
enum Accent : uint8_t {
    kPlain = 0,
    kAcute = 1,
    kGrave = 2,
    kCircumflex = 3,
    kDiaeresis = 4,
    kTilde = 5,
    kRing = 6,
    kCedilla = 7,
    kStroke = 8,
    kCaron = 9,
    kOther = 10,
};

// Units of one byte; returns their number (0 for bytes that the collation
// passes over: none, every byte counts).
int UnitsOf(unsigned char c, Unit* out) {
    auto one = [&](uint16_t primary, uint8_t accent, uint8_t upper) {
        out[0] = {primary, accent, upper};
        return 1;
    };
    auto two = [&](char first, char second, uint8_t upper) {
        out[0] = {Letter(first), kOther, upper};
        out[1] = {Letter(second), kOther, upper};
        return 2;
    };
    if (c >= 'a' && c <= 'z') return one(Letter(static_cast<char>(c)), kPlain, 0);
    if (c >= 'A' && c <= 'Z') return one(Letter(static_cast<char>(c - 'A' + 'a')), kPlain, 1);
    if (c >= '0' && c <= '9') return one(static_cast<uint16_t>(kDigitBase + (c - '0')), kPlain, 0);
    switch (c) {
        case 0xB9: return one(kDigitBase + 1, kOther, 0);  // superscript one
        case 0xB2: return one(kDigitBase + 2, kOther, 0);
        case 0xB3: return one(kDigitBase + 3, kOther, 0);
        case 0x83: return one(Letter('f'), kOther, 0);  // f with hook
        case 0x8A: return one(Letter('s'), kCaron, 1);
        case 0x9A: return one(Letter('s'), kCaron, 0);
        case 0x8E: return one(Letter('z'), kCaron, 1);
        case 0x9E: return one(Letter('z'), kCaron, 0);
        case 0x9F: return one(Letter('y'), kDiaeresis, 1);
        case 0xFF: return one(Letter('y'), kDiaeresis, 0);
        case 0x8C: return two('o', 'e', 1);
        case 0x9C: return two('o', 'e', 0);
        case 0xC6: return two('a', 'e', 1);
        case 0xE6: return two('a', 'e', 0);
        case 0xDF: return two('s', 's', 0);
        case 0xAA: return one(Letter('a'), kOther, 0);  // feminine ordinal
        case 0xBA: return one(Letter('o'), kOther, 0);  // masculine ordinal
        default: break;
    }
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7) {
        uint8_t upper = c < 0xE0 ? 1 : 0;
        unsigned char lower = upper ? static_cast<unsigned char>(c + 0x20) : c;
        switch (lower) {
            case 0xE0: return one(Letter('a'), kGrave, upper);
            case 0xE1: return one(Letter('a'), kAcute, upper);
            case 0xE2: return one(Letter('a'), kCircumflex, upper);
            case 0xE3: return one(Letter('a'), kTilde, upper);
            case 0xE4: return one(Letter('a'), kDiaeresis, upper);
            case 0xE5: return one(Letter('a'), kRing, upper);
            case 0xE7: return one(Letter('c'), kCedilla, upper);
            case 0xE8: return one(Letter('e'), kGrave, upper);
            case 0xE9: return one(Letter('e'), kAcute, upper);
            case 0xEA: return one(Letter('e'), kCircumflex, upper);
            case 0xEB: return one(Letter('e'), kDiaeresis, upper);
            case 0xEC: return one(Letter('i'), kGrave, upper);
            case 0xED: return one(Letter('i'), kAcute, upper);
            case 0xEE: return one(Letter('i'), kCircumflex, upper);
            case 0xEF: return one(Letter('i'), kDiaeresis, upper);
            case 0xF0: return one(Letter('d'), kStroke, upper);  // eth
            case 0xF1: return one(Letter('n'), kTilde, upper);
            case 0xF2: return one(Letter('o'), kGrave, upper);
            case 0xF3: return one(Letter('o'), kAcute, upper);
            case 0xF4: return one(Letter('o'), kCircumflex, upper);
            case 0xF5: return one(Letter('o'), kTilde, upper);
            case 0xF6: return one(Letter('o'), kDiaeresis, upper);
            case 0xF8: return one(Letter('o'), kStroke, upper);
            case 0xF9: return one(Letter('u'), kGrave, upper);
            case 0xFA: return one(Letter('u'), kAcute, upper);
            case 0xFB: return one(Letter('u'), kCircumflex, upper);
            case 0xFC: return one(Letter('u'), kDiaeresis, upper);
            case 0xFD: return one(Letter('y'), kAcute, upper);
            case 0xFE: return one(Letter('z') + 1, kPlain, upper);  // thorn, after z
            default: break;
        }
    }
    // Everything else (controls, blanks, punctuation and symbols) sorts
    // before the digits in the order of its code.
    return one(static_cast<uint16_t>(1 + c), kPlain, 0);
}

// Reads the collation units of a text one at a time.
class UnitReader {
public:
    UnitReader(const char* text, int count) : text_(text), count_(count) {}
    bool Next(Unit* unit) {
        if (pending_ < held_) {
            *unit = units_[pending_++];
            return true;
        }
        if (!text_ || (count_ >= 0 && position_ >= count_) || text_[position_] == 0) return false;
        held_ = UnitsOf(static_cast<unsigned char>(text_[position_++]), units_);
        pending_ = 1;
        *unit = units_[0];
        return true;
    }

private:
    const char* text_;
    int count_;
    int position_ = 0;
    Unit units_[2];
    int held_ = 0;
    int pending_ = 0;
};

int Sign(int x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

}  // namespace

int CompareStringLocale(const char* a, int na, const char* b, int nb) {
    int accentOrder = 0;
    int caseOrder = 0;
    UnitReader left(a, na), right(b, nb);
    for (;;) {
        Unit ua, ub;
        bool hasA = left.Next(&ua);
        bool hasB = right.Next(&ub);
        if (!hasA || !hasB) {
            if (hasA) return 1;   // a is longer at the primary level
            if (hasB) return -1;
            break;
        }
        if (ua.primary != ub.primary) return ua.primary < ub.primary ? -1 : 1;
        if (accentOrder == 0 && ua.accent != ub.accent) accentOrder = Sign(ua.accent - ub.accent);
        if (caseOrder == 0 && ua.upper != ub.upper) caseOrder = Sign(ua.upper - ub.upper);
    }
    if (accentOrder != 0) return accentOrder;
    return caseOrder;
}

}  // namespace platform
