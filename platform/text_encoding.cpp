// Windows-1252 and UTF-8 conversion.
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F of Windows-1252 (0 where the
// byte is undefined).
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// An undefined byte stands for itself (0x81 gives U+0081), so every byte has a code point and
// Windows1252ToUtf8 cannot fail.
uint32_t CodePointOfByte(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80] ? kHighControls[c - 0x80] : c;
    return c;
}

// Gives -1 when no byte shows the character. The zero entries of the table cannot match U+0000,
// which has already returned as ASCII.
int ByteOfCodePoint(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return 0x80 + i;
    return -1;
}

// Three bytes are enough here, since CodePointOfByte gives nothing above U+2122. The euro sign,
// U+20AC, becomes E2 82 AC.
void AppendUtf8(std::string* out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

// The conversion is all or nothing: the first malformed sequence returns the original text and
// drops what was built in out. The count is copied to *replaced only at the end, so these early
// returns leave it at 0.
std::string Utf8ToWindows1252IfValid(const std::string& text, size_t* replaced) {
    if (replaced) *replaced = 0;
    // A text of ASCII alone, as most names are, is the same either way.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    size_t lost = 0;
    std::string out;
    out.reserve(text.size());
    bool sawMultiByte = false;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A continuation byte (0x80 to 0xBF) or one from 0xF8 up cannot begin a character and
        // gives -1.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) return text;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        uint32_t codePoint = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // Windows-1252 text often stops here or at the next test: in "caf" followed by 0xE9,
            // that last byte announces two more that do not come, so the text is kept.
            if (i + k >= text.size()) return text;
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return text;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms are not valid UTF-8.
        if ((extra == 1 && codePoint < 0x80) || (extra == 2 && codePoint < 0x800) ||
            (extra == 3 && codePoint < 0x10000))
            return text;
        int byte = ByteOfCodePoint(codePoint);
        // One "?" stands for the whole character, however many bytes it took.
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        if (byte < 0) ++lost;
        sawMultiByte = true;
        i += extra + 1;
    }
    if (!sawMultiByte) return text;
    if (replaced) *replaced = lost;
    return out;
}

std::string Windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) AppendUtf8(&out, CodePointOfByte(c));
    return out;
}

}  // namespace platform
