// Formatted text output and input through a FileSpecification, and the text
// line reader and writer of vstring.
#include <cstring>
#include <string>

#include "core/files/byte_order.h"
#include "core/files/io_specification.h"
#include "core/text/current_error.h"

namespace {

// Runs one formatted write: nothing while an error is pending, error 46
// without a stream, 48 when the stream fails.
template <typename Print>
int FormattedWrite(FileSpecification& file, Print print) {
    if (ErrorPending()) return 0;
    // CheckStreamError is called here only to raise the error; the comma drops its result and 0 is
    // returned.
    if (!file.Stream()) return file.CheckStreamError(2), 0;
    print(file.Stream());
    return !file.CheckStreamError(2);
}

// Runs one formatted read; gives 1 when the conversion took a value. The end
// of the file alone is no error.
template <typename Scan>
int FormattedRead(FileSpecification& file, Scan scan) {
    if (ErrorPending()) return 0;
    if (!file.Stream()) return file.CheckStreamError(1), 0;
    int converted = scan(file.Stream());
    if (file.CheckStreamError(1)) return 0;
    // fscanf gives 0 when the text does not fit and EOF at the end; both become 0 here, and the
    // caller's variable keeps its old value.
    return converted == 1;
}

}  // namespace

// Up to 12 significant digits without trailing zeros: 0.1 gives "0.1" and 1e15 gives "1e+15".
int FileSpecification::WriteNumber(double x) {
    return FormattedWrite(*this, [x](FILE* f) { std::fprintf(f, "%.12g", x); });
}
int FileSpecification::WriteShort(int16_t n) {
    return FormattedWrite(*this, [n](FILE* f) { std::fprintf(f, "%hd", n); });
}
int FileSpecification::WriteLong(int32_t n) {
    return FormattedWrite(*this, [n](FILE* f) { std::fprintf(f, "%d", static_cast<int>(n)); });
}
int FileSpecification::WriteFloat(float x) {
    return FormattedWrite(*this, [x](FILE* f) { std::fprintf(f, "%f", static_cast<double>(x)); });
}
// Fixed six decimals, so 0.0000001 is written as "0.000000"; WriteNumber keeps such values.
int FileSpecification::WriteDouble(double x) {
    return FormattedWrite(*this, [x](FILE* f) { std::fprintf(f, "%f", x); });
}
int FileSpecification::WriteChar(char c) {
    return FormattedWrite(*this, [c](FILE* f) { std::fputc(static_cast<unsigned char>(c), f); });
}
// Written by length, so a zero byte or a "%" in the text goes out unchanged.
int FileSpecification::WriteString(const vstring& text) {
    return FormattedWrite(*this, [&text](FILE* f) { std::fwrite(text.c_str(), 1, text.Length(), f); });
}
// Writes two raw bytes, not digits. The swap works on the by-value parameter, so the caller's
// number is untouched.
int FileSpecification::WriteShortSwapped(int16_t n) {
    SwapByteOrder(2, &n, 1);
    return Write(&n, 2);
}
int FileSpecification::WriteLongSwapped(int32_t n) {
    SwapByteOrder(4, &n, 1);
    return Write(&n, 4);
}

int FileSpecification::ReadShort(int16_t* n) {
    return FormattedRead(*this, [n](FILE* f) { return std::fscanf(f, "%hd", n); });
}
int FileSpecification::ReadLong(int32_t* n) {
    return FormattedRead(*this, [n](FILE* f) { return std::fscanf(f, "%d", n); });
}
int FileSpecification::ReadUnsignedLong(uint32_t* n) {
    return FormattedRead(*this, [n](FILE* f) { return std::fscanf(f, "%u", n); });
}
int FileSpecification::ReadFloat(float* x) {
    return FormattedRead(*this, [x](FILE* f) { return std::fscanf(f, "%f", x); });
}
// Reading needs "%lf" for a double; "%f" would store a float into it, although printf takes "%f"
// for both.
int FileSpecification::ReadDouble(double* x) {
    return FormattedRead(*this, [x](FILE* f) { return std::fscanf(f, "%lf", x); });
}

// Gives 1 at the end of the file too, so the caller must look at *last: "12,34" stops with ',',
// then the remaining "34" ends with '4'. It is EOF only when nothing was read.
int FileSpecification::ReadToComma(int* last) {
    *last = EOF;
    if (ErrorPending()) return 0;
    if (!Stream()) return CheckStreamError(1), 0;
    int c;
    while ((c = std::fgetc(Stream())) != EOF) {
        *last = c;
        if (c == ',') break;
    }
    return !CheckStreamError(1);
}

// --- lines -------------------------------------------------------------------

int vstring::WriteLine(FileSpecification& file) const {
    if (ErrorPending()) return 0;
    if (!file.Stream()) return file.CheckStreamError(2), 0;
    std::fwrite(c_str(), 1, Length(), file.Stream());
    std::fputc('\n', file.Stream());
    return !file.CheckStreamError(2);
}

// Gathers the line up to the line feed, then consumes that. With endIsError false the end of the
// file gives 1 and an empty text, just like a blank line, so a reading loop needs its own test for
// the end.
int vstring::ReadLine(FileSpecification& file, bool endIsError) {
    // Cleared before the error test, so a failed read never leaves the previous line behind.
    Clear();
    if (ErrorPending()) return 0;
    FILE* stream = file.Stream();
    if (!stream) return file.CheckStreamError(1), 0;
    std::string line;
    char block[255];
    while (!std::feof(stream) && !std::ferror(stream) && file.PeekChar() != '\n') {
        int n = 0;
        int c;
        // Long lines arrive in pieces: 600 characters are appended as 255, 255 and 90.
        while (n < static_cast<int>(sizeof block) && (c = std::fgetc(stream)) != EOF) {
            if (c == '\n') {
                // The line feed is put back so that the loop condition sees it and the code at the
                // end consumes it exactly once.
                std::ungetc(c, stream);
                break;
            }
            block[n++] = static_cast<char>(c);
        }
        line.append(block, n);
        if (file.PeekChar() == EOF) break;
    }
    bool atEnd = file.AtEnd();
    // A text-mode stream reads a CR LF pair as one line end.
    if (file.IsTextMode() && !atEnd && !line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) AssignFromBytes(line.data(), static_cast<int>(line.size()));
    // A last line without a line feed is still returned as a line; only the next call, which finds
    // nothing, raises the error and closes the file.
    if (endIsError && atEnd && line.empty()) {
        SetError(kErrorUnexpectedEnd);
        file.Close();
        return 0;
    }
    if (file.CheckStreamError(1)) return 0;
    if (!atEnd) {
        std::fgetc(stream);  // the line feed
        // A carriage return after the line feed belongs to this line end; left there, it would
        // start the next line.
        if (file.PeekChar() == '\r') std::fgetc(stream);
    }
    return 1;
}
