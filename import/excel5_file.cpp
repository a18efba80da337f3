// Excel workbooks in OLE compound files: the workbook stream read through
// libgsf, its globals (the sheet list and the BIFF8 shared strings), and
// the chosen sheet handed to the worksheet record reader.
#include "import/excel5_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cstring>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "import/foreign_target.h"

namespace {

// A UTF-16 code unit as Windows-1252: Latin-1 and the 0x80-0x9F
// punctuation of the code page; no equivalent gives the replacement.
char ToWindows1252(unsigned unit, char replacement) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    // Position k holds the code unit shown by byte 0x80 + k: the left double quote 0x201C stands
    // at 19 and gives 0x93. A zero marks a byte without a character.
    static const unsigned kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == unit && unit != 0) return static_cast<char>(0x80 + k);
    return replacement;
}

}  // namespace

// A compound file without a matching stream still succeeds and leaves the vector as it was, so the
// caller has to pass it empty and test it afterwards.
bool ReadWorkbookStream(const std::string& path, std::vector<unsigned char>* bytes) {
    static bool initialised = false;
    if (!initialised) {
        gsf_init();
        initialised = true;
    }
    GError* failure = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &failure);
    if (!input) {
        if (failure) g_error_free(failure);
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    GsfInfile* storage = gsf_infile_msole_new(input, &failure);
    // The storage keeps its own hold on the source, so this reference is dropped here once for
    // both outcomes of the open.
    g_object_unref(input);
    if (!storage) {
        if (failure) g_error_free(failure);
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    GsfInput* stream = nullptr;
    const int children = gsf_infile_num_children(storage);
    // The first matching entry ends the search, so directory order decides if a file has both
    // names.
    for (int i = 0; i < children && !stream; ++i) {
        const char* name = gsf_infile_name_by_index(storage, i);
        if (name && (LowerAscii(name) == "workbook" || LowerAscii(name) == "book")) {
            stream = gsf_infile_child_by_index(storage, i);
            if (!stream) {
                g_object_unref(storage);
                SetErrorWithChars(kErrorInternal, "", "(Unable to access Excel5 workbook)");
                return false;
            }
        }
    }
    bool done = true;
    if (stream) {
        const gsf_off_t size = gsf_input_size(stream);
        bytes->resize(static_cast<size_t>(size > 0 ? size : 0));
        // An empty stream counts as success with no bytes; only a failed read of a stream with
        // content is an error.
        if (size > 0 && !gsf_input_read(stream, static_cast<size_t>(size), bytes->data())) {
            SetErrorWithChars(kErrorFileRead, "", path.c_str());
            done = false;
        }
        g_object_unref(stream);
    }
    g_object_unref(storage);
    return done;
}

// Copies at most what is left and returns that count: with 10 bytes left, a request for 16 gives
// 10 and the next gives 0. The subtraction cannot wrap, because SeekSource keeps the position
// within the stream.
size_t Excel5File::ReadBlock(unsigned char* into, size_t n) {
    const size_t left = stream_.size() - streamPosition_;
    const size_t step = n < left ? n : left;
    std::memcpy(into, stream_.data() + streamPosition_, step);
    streamPosition_ += step;
    return step;
}

// An offset equal to the size is accepted; the next ReadBlock then returns 0.
bool Excel5File::SeekSource(long long offset) {
    if (offset < 0 || static_cast<size_t>(offset) > stream_.size()) return false;
    streamPosition_ = static_cast<size_t>(offset);
    return true;
}

// Error 148 has no text of its own: the subject says what failed.
void Excel5File::BeginWrite(long long) {
    SetErrorWithChars(kErrorWorkbookWrite, "Excel workbooks cannot be written:", Path().c_str());
}

void Excel5File::OnCompoundFileSignature() {
    SetErrorWithChars(kErrorExcel5Library, Path().c_str(), "");
}

// The argument is ignored: reading starts at the globals, which must come first because they give
// the sheet's offset, the BIFF version and the shared strings its cells refer to.
void Excel5File::BeginRead(long long) {
    EmptyBuffer();
    stream_.clear();
    streamPosition_ = 0;
    if (!ReadWorkbookStream(Path(), &stream_)) return;
    // A compound file without a workbook stream has nothing to read.
    SetRemaining(static_cast<long long>(stream_.size()));
    if (stream_.empty()) return;
    // -1 stands for "no sheet matched". Real offsets are read as unsigned 32-bit values, so they
    // cannot be mistaken for it.
    long long sheetOffset = -1;
    if (!ReadGlobals(&sheetOffset) || ErrorPending()) return;
    if (sheetOffset < 0) {
        SetErrorWithChars(kErrorNoSuchSheet, "", Options().sheetName.c_str());
        return;
    }
    if (!SeekSource(sheetOffset)) {
        SetErrorWithChars(kErrorInternal, "", "(Unable to access sheet location in Excel 5 file)");
        return;
    }
    // The globals were read from another position, so buffered bytes are dropped after the seek.
    // The count left is then set from the sheet: a sheet at 8000 in a stream of 20000 bytes leaves
    // 12000.
    EmptyBuffer();
    SetRemaining(static_cast<long long>(stream_.size()) - sheetOffset);
}

// Walks the records up to the EOF record of the globals. True means that EOF was reached, even if
// no sheet matched; the caller tells that from the offset. Each case must use up exactly the
// record's length, or the next header is read from the wrong place.
bool Excel5File::ReadGlobals(long long* sheetOffset) {
    const std::string wanted = LowerAscii(Options().sheetName);
    while (!ErrorPending()) {
        const int type = ReadInt16();
        const int length = ReadInt16();
        if (ErrorPending()) return false;
        switch (type) {
        case 0x0809: {
            const int version = ReadInt16();
            ReadInt16();
            // This has to be known before the first BOUNDSHEET record, whose name has a flags byte
            // and perhaps wide characters only in BIFF8.
            if (version == 0x0600) biff8_ = true;
            SkipBytes(length - 4);
            break;
        }
        case 0x0085: {
            // The first match is kept and later sheets are passed over, so an empty wanted name
            // selects the first sheet listed.
            if (*sheetOffset >= 0) {
                SkipBytes(length);
                break;
            }
            const long long offset = static_cast<uint32_t>(ReadInt32());
            ReadInt16();
            const int count = GetChar();
            // Four bytes of offset, two of options and one of name length are read so far. A BIFF8
            // name "Sheet1" in 8-bit characters brings this to 7 + 1 + 6 = 14.
            int used = 7;
            std::string name;
            if (biff8_) {
                const int flags = GetChar();
                ++used;
                for (int k = 0; k < count; ++k) {
                    if (flags & 1) {
                        name += ToWindows1252(static_cast<unsigned>(ReadInt16()), '?');
                        used += 2;
                    } else {
                        name += static_cast<char>(GetChar());
                        ++used;
                    }
                }
            } else {
                name = ReadChars(count);
                used += count;
            }
            SkipBytes(length - used);
            if (wanted.empty() || LowerAscii(name) == wanted) *sheetOffset = offset;
            break;
        }
        case 0x00FC:
            if (!ReadSharedStringTable(length)) return false;
            break;
        case 0x000A: SkipBytes(length); return true;
        default: SkipBytes(length); break;
        }
    }
    return false;
}

// --- counted reads over CONTINUE records ----------------------------------------------

bool Excel5File::NextContinue() {
    const int type = ReadInt16();
    const int length = ReadInt16();
    if (ErrorPending()) return false;
    if (type != 0x003C) {
        SetErrorWithChars(kErrorExcelCellType, Path().c_str(), "");
        return false;
    }
    recordLeft_ = length;
    return true;
}

// Gives 0 when no CONTINUE record follows; the error is then pending, and loops over these reads
// test for that rather than for the value.
int Excel5File::ContinuedByte() {
    if (recordLeft_ <= 0 && !NextContinue()) return 0;
    --recordLeft_;
    return GetChar();
}

// Low byte first, and the two may lie in different records: 0x34 then 0x12 gives 0x1234.
int Excel5File::ContinuedInt16() {
    const int low = ContinuedByte();
    const int high = ContinuedByte();
    return low | (high << 8);
}

int32_t Excel5File::ContinuedInt32() {
    const uint32_t low = static_cast<uint32_t>(ContinuedInt16());
    const uint32_t high = static_cast<uint32_t>(ContinuedInt16());
    return static_cast<int32_t>(low | (high << 16));
}

// The optional counts come before the characters and the data they measure comes after, so both
// are read first and used at the end.
std::string Excel5File::ReadUnicodeString() {
    const int count = ContinuedInt16();
    int flags = ContinuedByte();
    // Text that starts wide marks a character without an equivalent by "_".
    const char replacement = (flags & 1) ? '_' : '?';
    long long extension = 0;
    int runs = 0;
    if (flags & 8) runs = ContinuedInt16();
    if (flags & 4) extension = static_cast<uint32_t>(ContinuedInt32());
    std::string text;
    for (int k = 0; k < count && !ErrorPending(); ++k) {
        // Tested before each character, because ContinuedByte would cross into the next record by
        // itself and take the new flags byte for text. If 6 of 10 narrow characters fit and the
        // new flags say wide, the other 4 take 8 bytes.
        if (recordLeft_ <= 0) {
            // A string continued in the next record starts it with a new
            // flags byte: its characters may change width there.
            if (!NextContinue()) break;
            flags = ContinuedByte();
        }
        if (flags & 1) text += ToWindows1252(static_cast<unsigned>(ContinuedInt16()), replacement);
        else text += static_cast<char>(ContinuedByte());
    }
    // Formatting runs take 4 bytes each: 2 runs and an extension of 20 make 28 bytes to pass. They
    // go through the counted read because they too may continue in another record.
    for (long long k = 0; k < 4LL * runs + extension && !ErrorPending(); ++k) ContinuedByte();
    return text;
}

bool Excel5File::ReadSharedStringTable(int length) {
    strings_.clear();
    recordLeft_ = length;
    // The total number of uses in the workbook is passed over; the count of distinct strings that
    // follows governs the loop. Strings are kept in file order, as cells refer to them by
    // position.
    ContinuedInt32();
    const long long unique = static_cast<uint32_t>(ContinuedInt32());
    for (long long i = 0; i < unique && !ErrorPending(); ++i) {
        if (recordLeft_ <= 0 && !NextContinue()) return false;
        strings_.push_back(ReadUnicodeString());
    }
    if (recordLeft_ > 0) SkipBytes(recordLeft_);
    recordLeft_ = 0;
    return !ErrorPending();
}

std::string Excel5File::ReadLabelText(int length) {
    if (!biff8_) return ExcelFile::ReadLabelText(length);
    ReadInt16();
    const int count = ReadInt16();
    const int flags = GetChar();
    // Row and column, read by the caller, take 4 bytes; the format index, count and flags take 5.
    // The loop also stops at the record's length if the count asks for more.
    int used = 9;
    std::string text;
    for (int k = 0; k < count && used < length && !ErrorPending(); ++k) {
        if (flags & 1) {
            text += ToWindows1252(static_cast<unsigned>(ReadInt16()), '?');
            used += 2;
        } else {
            text += static_cast<char>(GetChar());
            ++used;
        }
    }
    SkipBytes(length - used);
    return text;
}

void Excel5File::ReadSharedStringCell(int length) {
    const int row = ReadInt16();
    const int column = ReadInt16();
    ReadInt16();
    const long long index = static_cast<uint32_t>(ReadInt32());
    SkipBytes(length - 10);
    if (ErrorPending()) return;
    // An index beyond the table stores nothing, and reading goes on with the next record.
    if (index < static_cast<long long>(strings_.size()))
        StoreTextCell(strings_[static_cast<size_t>(index)], SheetToPosition(row, column));
}
