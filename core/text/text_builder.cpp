// The text builder's block growth and appends.
#include "core/text/text_builder.h"

#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"
#include "core/objects/object_allocator.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

namespace {

// Characters collect in one block, and the appends go through Reserve, which moves them to a
// larger block when room runs out. Reserve counts one byte beyond the characters, and Terminate
// relies on that byte for its NUL. A failed Reserve leaves text and length as they were, so an
// append that finds no room adds nothing.
constexpr size_t kMinimumBlock = 64;
constexpr size_t kLinearGrowthStep = 16000;
// Enough for the longest 64-bit integer: a sign and 19 digits.
constexpr size_t kIntegerRoom = 20;
constexpr size_t kNumberRoom = 30;

}  // namespace

TextBuilder::TextBuilder(size_t n) {
    if (n < kMinimumBlock) n = kMinimumBlock;
    if (OstrelObjectAllocator::AllocateBuffer(n, &block_)) {
        characters_ = static_cast<char*>(block_.DataBlock());
        // The capacity is read back from the block instead of being assumed equal to n.
        capacity_ = static_cast<int>(block_.DataBlockSize());
    }
}

int TextBuilder::Reserve(size_t k) {
    size_t need = static_cast<size_t>(length_) + k + 1;
    if (need < static_cast<size_t>(capacity_)) return 1;
    // The smaller of doubling and adding 16000 wins: a need of 100 asks for 200 bytes, a need of
    // 50000 for 66000.
    size_t grown = need + kLinearGrowthStep;
    if (2 * need < grown) grown = 2 * need;
    // Lengths and capacities are kept as int, so a larger block could not be described.
    if (grown > static_cast<size_t>(INT32_MAX)) {
        SetError(kErrorOutOfMemory);
        return 0;
    }
    bufferObject fresh;
    OstrelObjectAllocator::AllocateBuffer(grown, &fresh);
    // An error that was already pending also stops the growth, even if the block was obtained.
    if (ErrorPending() || !fresh.DataBlock()) return 0;
    if (length_ > 0) std::memcpy(fresh.DataBlock(), characters_, length_);
    block_.SwapData(fresh);  // the old block goes with `fresh`
    // Both cached members describe the old block after the swap and must be read again.
    characters_ = static_cast<char*>(block_.DataBlock());
    capacity_ = static_cast<int>(block_.DataBlockSize());
    return 1;
}

void TextBuilder::AppendBytes(const char* bytes, size_t n) {
    if (n == 0 || !Reserve(n)) return;
    std::memcpy(characters_ + length_, bytes, n);
    length_ += static_cast<int>(n);
}

void TextBuilder::AppendChars(const char* chars) {
    if (chars) AppendBytes(chars, std::strlen(chars));
}

void TextBuilder::AppendChar(char c) {
    if (!Reserve(1)) return;
    characters_[length_++] = c;
}

void TextBuilder::Append(const vstring& text) { AppendBytes(text.c_str(), text.Length()); }

void TextBuilder::AppendInt(long long n) {
    if (!Reserve(kIntegerRoom)) return;
    // Two bytes above the room asked for, so snprintf has space for its NUL; only the digits are
    // copied on.
    char digits[kIntegerRoom + 2];
    int written = std::snprintf(digits, sizeof digits, "%lld", n);
    std::memcpy(characters_ + length_, digits, written);
    length_ += written;
}

void TextBuilder::AppendNumber(double x) {
    if (!Reserve(kNumberRoom)) return;
    NumberFormatSpec spec;
    spec.letter = 'g';
    spec.precision = 15;
    char number[kNumberRoom + 1];
    int written = 0;
    // The number writer leaves a field of no width empty for a missing
    // value; an assembled text must still show that a value stood there.
    if (IsMissing(x)) {
        std::memcpy(number, "NA", 2);
        written = 2;
    } else {
        FormatDoubleCore(x, spec, number, static_cast<int>(kNumberRoom), nullptr, &written);
    }
    // The reported length is held to 0..30 so that the copy stays within both number and the
    // reserved room.
    if (written < 0) written = 0;
    if (written > static_cast<int>(kNumberRoom)) written = kNumberRoom;
    std::memcpy(characters_ + length_, number, written);
    length_ += written;
}

const char* TextBuilder::Terminate() {
    if (!characters_) return "";
    // Doesn't change length_, so appending can go on and overwrites this NUL.
    characters_[length_] = '\0';
    return characters_;
}
