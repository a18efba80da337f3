// The reader of command lines from a program's text or from the terminal.
#include "command/program_lines.h"

#include <cstring>
#include <memory>
#include <utility>

#include "platform/text_encoding.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kByteOrderMarkLength = 3;
// Consumed bytes are dropped from the front of the buffer once there are
// this many, so that a long terminal session does not keep its input.
constexpr size_t kCompactAbove = 1 << 16;

}  // namespace

bool EndsInLineContinuation(std::string_view line) {
    // The length is tested first because size() - 2 is unsigned and would wrap for a shorter line.
    // "x = 1 _" goes on; "x_", a lone "_" and a line with a blank after the underscore do not.
    return line.size() >= 2 && line.substr(line.size() - 2) == " _";
}

int LineOfNulByte(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return 0;
    int line = 1;
    for (size_t i = 0; i < nul; ++i) {
        if (text[i] == '\n') {
            ++line;
        } else if (text[i] == '\r') {
            ++line;
            if (i + 1 < nul && text[i + 1] == '\n') ++i;
        }
    }
    return line;
}

std::string ReplacedCharactersWarning(size_t replaced, const std::string& line) {
    const std::string count = replaced == 1 ? "1 character" : std::to_string(replaced) + " characters";
    return count + " that Windows-1252 cannot hold read as \"?\" in \"" + line + "\"";
}

ProgramLineReader::ProgramLineReader(ByteSource source) : source_(std::move(source)) {}

ProgramLineReader ProgramLineReader::OverText(std::string text) {
    // A std::function must be copyable, so the text sits behind a shared pointer that its copies
    // have in common. It is handed over whole on the first request; the emptied string then
    // signals the end.
    auto held = std::make_shared<std::string>(std::move(text));
    return ProgramLineReader([held](std::string& bytes, bool) {
        if (held->empty()) return false;
        bytes += *held;
        held->clear();
        return true;
    });
}

bool ProgramLineReader::Fill() {
    if (atEnd_) return false;
    if (position_ >= kCompactAbove) {
        buffer_.erase(0, position_);
        // Both positions count from the front of the buffer and must move with it: 70000 and 70500
        // become 0 and 500.
        scanned_ = scanned_ > position_ ? scanned_ - position_ : 0;
        position_ = 0;
    }
    size_t before = buffer_.size();
    // A source that returns true but adds nothing counts as ended; otherwise NextLine would ask it
    // forever. Once noted, the end is final and the source is not called again.
    if (!source_ || !source_(buffer_, joining_) || buffer_.size() == before) {
        atEnd_ = true;
        return false;
    }
    return true;
}

void ProgramLineReader::SkipByteOrderMark() {
    while (!markChecked_) {
        size_t available = buffer_.size() - position_;
        // Only the bytes at hand are compared, so a first byte that differs settles the matter
        // without waiting for two more. An empty buffer compares as equal and leads to Fill.
        size_t compared = available < kByteOrderMarkLength ? available : kByteOrderMarkLength;
        if (std::memcmp(buffer_.data() + position_, kByteOrderMark, compared) != 0) {
            markChecked_ = true;
        } else if (compared == kByteOrderMarkLength) {
            position_ += kByteOrderMarkLength;
            markChecked_ = true;
        } else if (!Fill()) {
            markChecked_ = true;  // a prefix of the mark and then the end: kept as text
        }
    }
}

bool ProgramLineReader::NextLine(std::string* line) {
    line->clear();
    replacedCharacters_ = 0;
    SkipByteOrderMark();
    for (;;) {
        // The LF of a CR LF may arrive in a later block. The flag waits until a byte is there, so
        // a line ended by CR is returned without blocking for the next one.
        if (afterCarriageReturn_ && position_ < buffer_.size()) {
            if (buffer_[position_] == '\n') ++position_;
            afterCarriageReturn_ = false;
        }
        if (scanned_ < position_) scanned_ = position_;
        size_t end = buffer_.find_first_of("\r\n", scanned_);
        std::string physical;
        if (end == std::string::npos) {
            scanned_ = buffer_.size();
            if (Fill()) continue;
            // With a joined line waiting, the end of the input supplies an empty last piece, so "a
            // _" and then nothing is returned as "a ".
            if (position_ == buffer_.size() && !joining_) return false;
            physical = buffer_.substr(position_);
            position_ = buffer_.size();
        } else {
            physical = buffer_.substr(position_, end - position_);
            afterCarriageReturn_ = buffer_[end] == '\r';
            position_ = end + 1;
        }
        if (line->empty() && !joining_) firstLineNumber_ = physicalLines_ + 1;
        ++physicalLines_;
        bool continues = joinLines_ && EndsInLineContinuation(physical);
        if (continues) physical.pop_back();
        *line += physical;
        joining_ = continues && !(atEnd_ && position_ == buffer_.size());
        if (joining_) continue;
        *line = platform::Utf8ToWindows1252IfValid(*line, &replacedCharacters_);
        return true;
    }
}
