// TextObject: the text block and its growth, the line reader, line starts,
// specification lines, line ends, files and the stored record.
#include "core/objects/text_object.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/io_specification.h"
#include "core/files/paths.h"
#include "core/memory/allocators.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_length.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kVerticalTab = 0x0B;

const char* const kDirectiveWords[] = {
    "INST",      "PARAM",   "@PARAM", "@INST",   "@STACKINST", "ASSIGN", "@ASSIGN", "@TRACE",
    "@EXCLUDE",  "@",       "@SIGNAL", "@STATE", "@EVAR",      "@MPRIOR", "@VPRIOR", "@ENAME",
    "@LOGL",     "@DERIV",  "@DERIVSTEP", "@BYEQN", "@BYOBS",  "@TEMP",  "@DIAGVECH", "@CCC"};

inline bool IsLineEnd(char c) { return c == kCR || c == kLF || c == 0; }

void PutLittle16(unsigned char* at, int value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
void PutLittle32(unsigned char* at, uint32_t value) {
    for (int index = 0; index < 4; ++index) at[index] = static_cast<unsigned char>((value >> (8 * index)) & 0xFF);
}
int GetLittle16(const unsigned char* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }
uint32_t GetLittle32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

vstring& NextSpecTempString() {
    static vstring* ring = new vstring[10];
    static int next = 0;
    vstring& entry = ring[next];
    next = (next + 1) % 10;
    return entry;
}

// --- construction and the block ---------------------------------------------------

TextObject::TextObject(int capacity) : viewObject(static_cast<size_t>(capacity < 0 ? 0 : capacity) + 1) {
    if (char* chars = Chars()) chars[0] = 0;
}

TextObject::~TextObject() { FreeLineStarts(); }

void TextObject::FreeLineStarts() {
    ObjectMemoryFree(lineStarts_);
    lineStarts_ = nullptr;
    lineStartCount_ = 0;
}

char* TextObject::Chars() const { return static_cast<char*>(ClassData()); }

const char* TextObject::Text() const {
    const char* chars = Chars();
    return chars ? chars : "";
}

int TextObject::Capacity() const {
    if (!DataBlock()) return 0;
    return static_cast<int>(DataBlockSize() - kObjectHeaderSize);
}

bool TextObject::Reserve(uint32_t need, bool exact) {
    if (static_cast<uint32_t>(Capacity()) >= need) return true;
    // A text holds at most what a string may (error 9803 beyond), so that
    // its length and capacity stay within their 32-bit counts.
    if (!CheckTextLength(need - 1)) return false;
    uint32_t grown = exact ? need : static_cast<uint32_t>(1.2 * need);
    if (!exact && grown > need + 4096) grown = need + 4096;
    if (!ResizeData(grown)) return false;
    return true;
}

void TextObject::AppendLine(const vstring& text, bool addLineEnd) {
    if (ErrorPending()) return;
    uint32_t n = static_cast<uint32_t>(text.Length());
    uint32_t need = length_ + n + 1 + (addLineEnd ? 2 : 0);
    if (!Reserve(need, false)) return;
    char* chars = Chars();
    std::memcpy(chars + length_, text.c_str(), n);
    length_ += n;
    if (addLineEnd) {
        chars[length_++] = kCR;
        chars[length_++] = kLF;
    }
    chars[length_] = 0;
    changed_ = 1;
}

void TextObject::AppendLineChars(const char* chars) { AppendLine(vstring(chars), true); }

void TextObject::AppendText(const TextObject& other) {
    if (ErrorPending()) return;
    uint32_t n = other.length_;
    std::vector<char> copy(other.Text(), other.Text() + n);  // other may be this object
    if (!Reserve(length_ + n + 1, true)) return;
    char* chars = Chars();
    if (n) std::memcpy(chars + length_, copy.data(), n);
    length_ += n;
    chars[length_] = 0;
    changed_ = 1;
}

void TextObject::SetText(const char* text) {
    if (ErrorPending()) return;
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    std::vector<char> copy(text, text + n);
    if (!Reserve(n + 1, true)) return;
    char* chars = Chars();
    if (n) std::memcpy(chars, copy.data(), n);
    chars[n] = 0;
    length_ = n;
    readPosition_ = 0;
    changed_ = 1;
}

int TextObject::CopyText(char* buffer) const {
    std::memcpy(buffer, Text(), length_);
    return static_cast<int>(length_);
}

void TextObject::TerminateText() {
    if (ErrorPending() || !DataBlock()) return;
    ResizeData(length_ + 1);
}

// --- reading -----------------------------------------------------------------------

// Vertical tabs count as line ends: one passed over becomes CR, one directly
// after a character of the line becomes LF and ends it. Without the skip
// switch, blanks and control characters (a tab excepted when tabs are kept)
// are passed over first, so empty lines never come out; with it, exactly one
// line end (CR, LF, NUL, or a CR LF or LF CR pair) is passed over and an
// empty line is an empty result.
vstring* TextObject::ReadLine(bool skipOneLineEnd, int limit, bool keepTabs) {
    if (length_ > static_cast<uint32_t>(Capacity())) length_ = static_cast<uint32_t>(Capacity());
    int end = static_cast<int>(length_);
    if (limit >= 0 && limit < end) end = limit;
    if (ErrorPending() || readPosition_ >= end) return nullptr;
    char* text = Chars();
    int position = readPosition_;
    int start = position;
    while (true) {
        if (skipOneLineEnd) {
            if (position < end && text[position] == kVerticalTab) text[position] = kCR;
            if (position < end && IsLineEnd(text[position])) {
                char first = text[position++];
                if (position < end && text[position] == kVerticalTab) text[position] = kCR;
                if (position < end && ((first == kCR && text[position] == kLF) || (first == kLF && text[position] == kCR)))
                    ++position;
            }
        } else {
            while (position < end && static_cast<unsigned char>(text[position]) <= 32 &&
                   !(keepTabs && text[position] == '\t')) {
                if (text[position] == kVerticalTab) text[position] = kCR;
                ++position;
            }
        }
        start = position;
        while (position < end && !IsLineEnd(text[position])) {
            if (text[position] == kVerticalTab) {
                text[position] = kLF;
                break;
            }
            ++position;
        }
        if (position > start) break;
        if (skipOneLineEnd) {
            readPosition_ = position;
            if (position >= end) return nullptr;
            vstring& empty = NextSpecTempString();
            empty.Clear();
            return &empty;
        }
        if (position >= end) {
            readPosition_ = position;
            return nullptr;
        }
    }
    readPosition_ = position;
    vstring& line = NextSpecTempString();
    line.AssignFromBytes(text + start, position - start);
    if (!keepTabs) line.TabsToBlanks();
    return &line;
}

vstring* TextObject::FirstLine(bool skipOneLineEnd) {
    readPosition_ = 0;
    return ReadLine(skipOneLineEnd, -1, false);
}

int TextObject::CountLines(bool all) const {
    const char* text = Text();
    int count = 0;
    bool holdsCharacter = false;
    for (uint32_t index = 0; index < length_; ++index) {
        unsigned char c = static_cast<unsigned char>(text[index]);
        if (c == kLF) {
            if (all || holdsCharacter) ++count;
            holdsCharacter = false;
        } else if (c > 32) {
            holdsCharacter = true;
        }
    }
    return all ? count + 1 : count;
}

int TextObject::SetLineStarts() {
    int n = CountLines(false);
    if (n == 0) return 0;
    if (n != lineStartCount_) {
        long* table = static_cast<long*>(ObjectMemoryAllocate(sizeof(long) * static_cast<size_t>(n)));
        if (!table) return 0;
        FreeLineStarts();
        lineStarts_ = table;
        lineStartCount_ = n;
    }
    lineStarts_[0] = 0;
    readPosition_ = 0;
    for (int index = 1; index < n; ++index) {
        ReadLine(false, -1, false);
        lineStarts_[index] = readPosition_;
    }
    return n;
}

vstring* TextObject::ReadLineAt(int index, bool keepTabs) {
    if (!lineStarts_) {
        SetError(kErrorNoLineStarts);
        return nullptr;
    }
    if (index < 0 || index >= lineStartCount_) {
        SetError(kErrorIndexOutOfRange);
        return nullptr;
    }
    readPosition_ = static_cast<int32_t>(lineStarts_[index]);
    return ReadLine(false, -1, keepTabs);
}

int TextObject::CurrentLineIndex() const {
    if (!lineStarts_) {
        SetError(kErrorNoLineStarts);
        return -1;
    }
    int found = -1;
    for (int index = 0; index < lineStartCount_; ++index)
        if (lineStarts_[index] < readPosition_) found = index;
    return found;
}

int ClassifySpecLine(const vstring& line, int* start, int* end, vstring* firstWord) {
    const char* text = line.c_str();
    int length = line.Length();
    int position = 0;
    while (position < length && static_cast<unsigned char>(text[position]) < 32) ++position;
    *start = position;
    command reader(line);
    reader.SetCursor(position);
    vstring word(reader.NextWord());
    if (ErrorCode() == kErrorUnmatchedParenthesis) ClearError();
    word.ToUpper();
    if (word.Length() > 0 && word[0] != '(' && word[word.Length() - 1] == ')') {
        // Cut a final balanced parenthesised group: PARAM(3) reads as PARAM.
        int depth = 0;
        for (int index = word.Length() - 1; index >= 0; --index) {
            if (word[index] == ')') ++depth;
            else if (word[index] == '(' && --depth == 0) {
                word.Truncate(index);
                break;
            }
        }
    }
    if (firstWord) firstWord->Assign(word);
    if (position < length && text[position] == '\'') return 0;
    for (const char* directive : kDirectiveWords)
        if (word.EqualsChars(directive)) return 0;
    int stop = position;
    while (stop < length && text[stop] != '\'') ++stop;
    while (stop > position && static_cast<unsigned char>(text[stop - 1]) < 32) --stop;
    *end = stop;
    return 1;
}

vstring* TextObject::NextSpecificationLine() {
    while (vstring* line = ReadLine(false, -1, false)) {
        int start = 0, end = 0;
        vstring word;
        vstring copy(*line);
        if (!ClassifySpecLine(copy, &start, &end, &word)) continue;
        vstring& part = NextSpecTempString();
        part.AssignFromBytes(copy.c_str() + start, end - start);
        return &part;
    }
    return nullptr;
}

vstring* TextObject::FirstSpecificationLine() {
    readPosition_ = 0;
    return NextSpecificationLine();
}

// --- line ends and files ---------------------------------------------------------

void TextObject::NormaliseLineEnds() {
    if (ErrorPending()) return;
    const char* text = Text();
    std::vector<char> out;
    out.reserve(length_ + 8);
    for (uint32_t index = 0; index < length_ && text[index]; ++index) {
        char c = text[index] == kVerticalTab ? kCR : text[index];
        out.push_back(c);
        bool followedByLF = index + 1 < length_ && text[index + 1] == kLF;
        if (c == kCR && !followedByLF) out.push_back(kLF);
    }
    while (out.size() > 1 && static_cast<unsigned char>(out.back()) < 33) out.pop_back();
    if (out.size() == 1 && static_cast<unsigned char>(out[0]) < 33) out.clear();
    for (char c : {kCR, kLF, kCR, kLF}) out.push_back(c);
    out.push_back(0);
    SetText(out.data());
}

int TextObject::LoadFile(const vstring& path, bool normaliseLineEnds) {
    if (ErrorPending()) return 0;
    FileSpecification file;
    if (file.OpenReadAs(path, true)) {
        const long size = file.GetSize();
        file.SeekRead(0, SEEK_SET);
        // The length is counted in 32 bits and the block in a signed int:
        // a longer file is refused whole, before anything is read.
        if (!ErrorPending() && static_cast<unsigned long>(size) > TextLengthLimit()) {
            file.Close();
            const std::string limit = std::to_string(TextLengthLimit()) + " characters";
            SetErrorWithText(kErrorTextFileTooLarge, path, vstring(limit.c_str()));
            ShowError();
            return 0;
        }
        if (!ErrorPending() && Reserve(static_cast<uint32_t>(size) + 1, true) && file.Read(Chars(), size)) {
            length_ = static_cast<uint32_t>(size);
            Chars()[length_] = 0;
            readPosition_ = 0;
            changed_ = 0;
        }
    }
    file.Close();
    if (ErrorPending()) {
        CurrentError().detail.Assign(path);
        ShowError();
        return 0;
    }
    if (normaliseLineEnds) NormaliseLineEnds();
    return 1;
}

int TextObject::SaveFile(const vstring& path) {
    if (ErrorPending()) return 0;
    FileSpecification file;
    if (file.OpenWriteAs(path, true, true)) file.Write(Text(), static_cast<long>(length_));
    file.Close();
    if (ErrorPending()) {
        CurrentError().detail.Assign(path);
        ShowError();
        return 0;
    }
    changed_ = 0;
    return 1;
}

int TextObject::SaveToFile(const vstring& path, bool overwrite) {
    if (ErrorPending()) return 0;
    if (!overwrite && FileExists(path)) {
        SetErrorWithText(kErrorAlreadyExists, path, EmptyVString());
        return 0;
    }
    return SaveFile(path);
}

TextObject* TextObject::FrozenTextCopy() const {
    auto* copy = new TextObject(static_cast<int>(length_));
    copy->SetText(Text());
    copy->displayFlagA_ = displayFlagA_;
    copy->displayFlagB_ = displayFlagB_;
    return copy;
}

// --- the record ----------------------------------------------------------------------

int TextObject::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    std::vector<unsigned char> record(10 + length_ + 1);
    PutLittle16(record.data(), 0);
    PutLittle32(record.data() + 2, length_);
    PutLittle16(record.data() + 6, displayFlagA_);
    PutLittle16(record.data() + 8, displayFlagB_);
    std::memcpy(record.data() + 10, Text(), length_);
    record[10 + length_] = 0;
    return stream->WriteRecord(RecordType(), record.data(), static_cast<int>(record.size()));
}

int TextObject::Read(diskBuffer* stream) {
    if (ErrorPending()) return 0;
    bool withFlags = stream->FileVersion() >= kTextDisplayFlagsVersion;
    int fixed = withFlags ? 10 : 6;
    unsigned char head[10] = {0};
    if (stream->Remaining() < fixed) {
        SetError(kErrorFileRead);
        return 0;
    }
    if (!stream->ReadBytes(head, fixed)) return 0;
    uint32_t n = GetLittle32(head + 2);
    // The text and its NUL must lie inside the record.
    if (static_cast<int64_t>(n) + 1 > static_cast<int64_t>(stream->Remaining())) {
        SetError(kErrorFileRead);
        return 0;
    }
    if (!Reserve(n + 1, true)) return 0;
    if (!stream->ReadBytes(Chars(), static_cast<int>(n) + 1)) return 0;
    Chars()[n] = 0;
    length_ = n;
    readPosition_ = 0;
    changed_ = 0;
    FreeLineStarts();
    displayFlagA_ = withFlags ? static_cast<int16_t>(GetLittle16(head + 6)) : 0;
    displayFlagB_ = withFlags ? static_cast<int16_t>(GetLittle16(head + 8)) : 0;
    return 1;
}
