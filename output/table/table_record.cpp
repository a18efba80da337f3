// The stored table record (type 57): written as one record whose every field
// is laid down byte by byte, little-endian, so that a file reads the same on
// any machine and carries no memory addresses.
//
// Layout, in order (integers little-endian):
//   title (text), kind 2, columns 4, rows 4, display columns 4, header
//   columns 2, header rows 2, grid lines 2, sample switch 2, label switch 2,
//   edit mode 2, first output row 2, header row 2, settings word C 2, table
//   font 50 (packed; all zero for none), text colour 4, background colour 4,
//   widths 2 x columns, heights 2 x rows, styles 2 x rows;
//   text count 4, then each kind-1 cell's text in row-major order;
//   comment count 4, then for each commented cell in row-major order the
//   2-byte value 1 and the comment text, then 99;
//   font entries 4 + (slot 2, packed font 50) each; colour entries 4 +
//   (slot 2, colour 4) each; pairs 4 + (slot 2, text index 2, background
//   index 2) each; stored words D and E, 2 each;
//   the cells, columns x rows records of 24 bytes in row-major order:
//   flags 4 at 0, comment marker 4 at 4 (1: the cell has a comment list),
//   kind 8, colour pair 9, indent 10, font 11, number format 2 at 12, payload
//   10 at 14 (kind 1: the marker 1 as 4 bytes at payload offset 2; kind 3:
//   the double at payload offset 2).
// A text is a 4-byte length and its characters. The cell count is checked
// against the bytes that remain before any cell is made.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"
#include "output/table/table_measure_access.h"

namespace {

// Bytes per stored cell: flags 4, comment marker 4, four single bytes, number format 2 and payload
// 10 make 24. The size checks before and after the prefix is read rest on this figure, so it must
// change together with the cell loops of the writer and the reader.
constexpr int kCellBytes = 24;
// Five 2-byte numbers (10), eight single bytes (8) and a 32-byte face name add up to 50. The
// packing and unpacking code below must keep to that sum, or what follows the font is read out of
// step.
constexpr int kPackedFontBytes = 50;

// Grows a byte vector by shifting values out low byte first, so the result does not depend on the
// byte order or struct padding of the machine. 0x1234 through U16 becomes 34 12.
class ByteWriter {
public:
    void U8(unsigned v) { bytes.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<unsigned>((v >> (8 * i)) & 0xFF));
    }
    // The length goes first because no terminator is written; ByteReader::Text relies on it to
    // know where the characters end.
    void Text(const char* chars, size_t n) {
        U32(static_cast<uint32_t>(n));
        bytes.insert(bytes.end(), chars, chars + n);
    }
    // A null font, or one whose height is 0, is written as fifty zero bytes, so the field keeps
    // its width and the reader can tell that there is no font.
    void Font(const LogFont* font) {
        if (!font || font->height == 0) {
            bytes.insert(bytes.end(), kPackedFontBytes, 0);
            return;
        }
        // The cast to 16 bits keeps the bit pattern of a negative number: a height of -13 is
        // stored as 0xFFF3, and S16 turns it back into -13.
        U16(static_cast<uint16_t>(font->height));
        U16(static_cast<uint16_t>(font->width));
        U16(static_cast<uint16_t>(font->escapement));
        U16(static_cast<uint16_t>(font->orientation));
        U16(static_cast<uint16_t>(font->weight));
        for (uint8_t b : {font->italic, font->underline, font->strikeOut, font->charSet, font->outPrecision,
                          font->clipPrecision, font->quality, font->pitchAndFamily})
            U8(b);
        char face[32];
        std::memcpy(face, font->faceName, sizeof face);
        // Forces a terminator into the last byte, so at most 31 characters of the name are kept.
        face[sizeof face - 1] = 0;
        bytes.insert(bytes.end(), face, face + sizeof face);
    }
    std::vector<unsigned char> bytes;
};

// Reads from a borrowed buffer that must outlive the reader. The first read that does not fit
// clears ok_, which is not set again; from then on reads return zero or empty values and the
// position stays put. Callers can therefore read a run of fields and test ok() once at the end.
class ByteReader {
public:
    ByteReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    size_t Remaining() const { return size_ - at_; }
    bool Need(size_t n) {
        // Compares with the bytes left instead of adding n to at_, so a huge length from the file
        // cannot wrap round. This works because at_ does not pass size_.
        if (!ok_ || n > size_ - at_) ok_ = false;
        return ok_;
    }
    unsigned U8() { return Need(1) ? data_[at_++] : 0; }
    unsigned U16() {
        if (!Need(2)) return 0;
        const unsigned v = data_[at_] | (data_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    // Sign-extends the 16 bits: 0xFFFF gives -1, where U16 gives 65535.
    int S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    int S32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 2; ++i) v |= static_cast<uint64_t>(U32()) << (32 * i);
        return v;
    }
    std::string Text() {
        const uint32_t n = U32();
        // The length is checked before the string is made, so a false length ends in an empty
        // string and a cleared ok_, not in a large allocation.
        if (!Need(n)) return std::string();
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    // False (nothing kept) for the all-zero font of a table without one.
    bool Font(LogFont& font) {
        // One check covers the whole block, which lets the face name below be copied straight from
        // the buffer.
        if (!Need(kPackedFontBytes)) return false;
        bool any = false;
        // Must run before the fields are read, since those reads move at_ forward. The font counts
        // as present when at least one of its fifty bytes is not zero.
        for (int i = 0; i < kPackedFontBytes; ++i) any = any || data_[at_ + i];
        font.height = S16();
        font.width = S16();
        font.escapement = S16();
        font.orientation = S16();
        font.weight = S16();
        uint8_t* fields[] = {&font.italic, &font.underline, &font.strikeOut, &font.charSet, &font.outPrecision,
                             &font.clipPrecision, &font.quality, &font.pitchAndFamily};
        for (uint8_t* field : fields) *field = static_cast<uint8_t>(U8());
        std::memcpy(font.faceName, data_ + at_, sizeof font.faceName);
        font.faceName[sizeof font.faceName - 1] = 0;
        at_ += sizeof font.faceName;
        return any;
    }
    // Gives a raw pointer without a bounds check; the caller must already know that enough bytes
    // remain.
    const unsigned char* Here() const { return data_ + at_; }
    void Skip(size_t n) {
        if (Need(n)) at_ += n;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

// Reaches the table's fields that have no setter of their own.
class TableRecordCodec {
public:
    // Writes the part from the title to the row styles. ConstructFromRecord takes back the title,
    // kind and counts itself and ReadSettings the rest, so a change of order here needs the same
    // change in both.
    static void WriteSettings(Table& t, ByteWriter& out) {
        out.Text(t.title_.c_str(), static_cast<size_t>(t.title_.Length()));
        out.U16(kTableKindStored);
        out.U32(static_cast<uint32_t>(t.columns_));
        out.U32(static_cast<uint32_t>(t.rows_));
        out.U32(static_cast<uint32_t>(t.displayColumns_));
        // The order of this list is the file order, and must match the field list in ReadSettings.
        for (int v : {t.headerColumns_, t.headerRows_, t.gridLines_, t.sampleSwitch_, t.labelSwitch_, t.editMode_,
                      t.firstOutputRow_, t.headerRow_, t.storedSettings_})
            out.U16(static_cast<uint16_t>(v));
        out.Font(t.tableFont_.get());
        out.U32(t.textColour_);
        out.U32(t.backColour_);
        for (int c = 0; c < t.columns_; ++c) out.U16(static_cast<uint16_t>(t.GetColumnWidth(c)));
        // A table that keeps no row heights still writes 10 for each row, so the array has the
        // length the reader expects.
        for (int r = 0; r < t.rows_; ++r) out.U16(static_cast<uint16_t>(t.KeepsRowHeights() ? t.GetRowHeight(r) : 10));
        for (int r = 0; r < t.rows_; ++r) out.U16(static_cast<uint16_t>(t.GetRowStyle(r)));
    }
    static void WriteEntries(Table& t, ByteWriter& out) {
        // Writes one slot table: the count of entries, then the slot number with each entry. Empty
        // slots are skipped, yet the numbers survive: entries in slots 0 and 3 give count 2 and
        // the slots 0 and 3. Cells refer to entries by slot, so renumbering would break them. A
        // null table gives count 0 and nothing more.
        auto slots = [&](auto* table, auto each) {
            out.U32(table ? static_cast<uint32_t>(table->Count()) : 0);
            for (int i = 0; table && i < table->Size(); ++i)
                if (auto* entry = table->At(i)) {
                    out.U16(static_cast<uint16_t>(i));
                    each(*entry);
                }
        };
        slots(t.fonts_.get(), [&](const LogFontEntry& e) { out.Font(&e.font); });
        slots(t.colours_.get(), [&](const ColorEntry& e) { out.U32(e.colour); });
        slots(t.pairs_.get(), [&](const ColorComboEntry& e) {
            out.U16(static_cast<uint16_t>(e.textIndex));
            out.U16(static_cast<uint16_t>(e.backIndex));
        });
        out.U16(static_cast<uint16_t>(t.storedWords_[0]));
        out.U16(static_cast<uint16_t>(t.storedWords_[1]));
    }

    // Continues after the column and row counts, which the caller has already checked against the
    // record's size. False means the record ran out; the caller then deletes the table.
    static bool ReadSettings(DenseSheet& t, ByteReader& in, int columns, int rows) {
        t.SetDimensions(columns, rows, 100, 10);
        t.displayColumns_ = in.S32();
        int* fields[] = {&t.headerColumns_, &t.headerRows_, &t.gridLines_, &t.sampleSwitch_, &t.labelSwitch_,
                         &t.editMode_, &t.firstOutputRow_, &t.headerRow_, &t.storedSettings_};
        for (int* field : fields) *field = in.S16();
        t.SetRowHeightMode(2, 2);
        LogFont font;
        if (in.Font(font)) t.tableFont_ = std::make_unique<LogFont>(font);
        t.textColour_ = in.U32();
        t.backColour_ = in.U32();
        // Two bytes for each column width and four for each row, two of height and two of style.
        // With 3 columns and 5 rows that is 6 + 20 = 26 bytes.
        if (!in.Need(static_cast<size_t>(columns) * 2 + static_cast<size_t>(rows) * 4)) return false;
        for (int c = 0; c < columns; ++c) t.SetColumnWidth(c, in.S16());
        for (int r = 0; r < rows; ++r) t.SetRowHeight(r, in.S16());
        for (int r = 0; r < rows; ++r) t.SetRowStyle(r, static_cast<int>(in.U16()));
        // Cleared last, so that filling in the stored sizes and styles does not leave the table
        // marked as changed.
        t.structureChanged_ = 0;
        return in.ok();
    }
    // Reads the three slot tables in the order WriteEntries lays them down. A slot table is made
    // just when its count is not zero, so the pointers may stay null and later code has to test
    // them.
    static bool ReadEntries(DenseSheet& t, ByteReader& in, int version) {
        const uint32_t fonts = in.U32();
        if (fonts) t.fonts_ = std::make_unique<PtrTable<LogFontEntry>>(true);
        // The test of ok() stops a false count as soon as the bytes run out, whatever number the
        // file claims.
        for (uint32_t i = 0; i < fonts && in.ok(); ++i) {
            const int slot = static_cast<int>(in.U16());
            LogFont font;
            in.Font(font);
            auto* entry = new LogFontEntry(font);
            // An entry equal to one already present, or with a slot past the limit, is deleted
            // here; otherwise it is handed to the table. The limit of 127 is the highest slot that
            // a cell's signed font byte can name.
            if (t.fonts_->Find(*entry) >= 0 || slot > 127) delete entry;
            else t.fonts_->SetAt(slot, entry);
        }
        const uint32_t colours = in.U32();
        if (colours) t.colours_ = std::make_unique<PtrTable<ColorEntry>>(true);
        for (uint32_t i = 0; i < colours && in.ok(); ++i) {
            const int slot = static_cast<int>(in.U16());
            auto* entry = new ColorEntry(in.U32());
            if (t.colours_->Find(*entry) >= 0 || slot > 255) delete entry;
            else t.colours_->SetAt(slot, entry);
        }
        const uint32_t pairs = in.U32();
        if (pairs) t.pairs_ = std::make_unique<PtrTable<ColorComboEntry>>(true);
        for (uint32_t i = 0; i < pairs && in.ok(); ++i) {
            const int slot = static_cast<int>(in.U16());
            const int text = in.S16();
            const int back = in.S16();
            auto* entry = new ColorComboEntry(text, back);
            if (t.pairs_->Find(*entry) >= 0 || slot > 255) delete entry;
            else t.pairs_->SetAt(slot, entry);
        }
        // Records of earlier versions have no such words: their cells begin right after the pairs,
        // and reading four bytes here would shift them all.
        if (version >= 800461) {
            t.storedWords_[0] = in.S16();
            t.storedWords_[1] = in.S16();
        }
        return in.ok();
    }
    // Every cell's font and colour pair counted once more in its entries.
    static void CountReferences(DenseSheet& t) {
        for (int r = 0; r < t.rows_; ++r)
            for (int c = 0; c < t.columns_; ++c) {
                // Runs after both the cells and the entries are in place. The reference counts are
                // not stored in the record, so they are rebuilt here from what the cells use.
                const CellRecord* record = t.RecordAt(c, r);
                if (record->font >= 0 && t.fonts_)
                    if (LogFontEntry* entry = t.fonts_->At(record->font)) ++entry->references;
                // The pair number in a cell is one higher than its slot, with 0 for no pair: a
                // cell with 3 uses slot 2. Fonts differ: their number is the slot itself and a
                // negative one means none.
                if (record->colourPair && t.pairs_)
                    if (ColorComboEntry* pair = t.pairs_->At(record->colourPair - 1)) {
                        ++pair->references;
                        // Colours are counted once per cell, not once per pair: ten cells that
                        // share a pair add ten to its text colour and ten to its background
                        // colour. A negative index is skipped.
                        for (int index : {static_cast<int>(pair->textIndex), static_cast<int>(pair->backIndex)})
                            if (index >= 0 && t.colours_)
                                if (ColorEntry* colour = t.colours_->At(index)) ++colour->references;
                    }
            }
    }
    // The settings of the older record, in its order: the header counts,
    // an unused word, the switches, the first output and header rows, the
    // widths and styles, settings word C (files after 800003) and the table
    // font (after 800013).
    static bool ReadOlderSettings(DenseSheet& t, diskBuffer& in, int columns, int rows, int version) {
        t.SetDimensions(columns, rows, 100, 10);
        t.displayColumns_ = in.ReadInt();
        int unused = 0;
        // The unused word sits third in this order and must still be read, or the switches after
        // it would each take their neighbour's value.
        int* fields[] = {&t.headerColumns_, &t.headerRows_,   &unused,          &t.gridLines_, &t.sampleSwitch_,
                         &t.labelSwitch_,   &t.editMode_,     &t.firstOutputRow_, &t.headerRow_};
        for (int* field : fields) *field = in.ReadShort();
        if (in.Remaining() < 2 * columns + 2 * rows) return false;
        for (int c = 0; c < columns; ++c) t.SetColumnWidth(c, in.ReadShort());
        // The cast drops the sign extension, so a style with its top bit set stays positive:
        // 0x8000 becomes 32768, not -32768.
        for (int r = 0; r < rows; ++r) t.SetRowStyle(r, static_cast<uint16_t>(in.ReadShort()));
        t.storedSettings_ = version > 800003 ? in.ReadShort() : 0;
        if (version > 800013) {
            unsigned char packed[kPackedFontBytes];
            if (!in.ReadBytes(packed, kPackedFontBytes)) return false;
            // The font has the same fifty-byte form as in the newer record, so the same unpacking
            // code serves both.
            ByteReader font(packed, sizeof packed);
            LogFont read;
            if (font.Font(read)) t.tableFont_ = std::make_unique<LogFont>(read);
        }
        t.SetRowHeightMode(2, 2);
        t.structureChanged_ = 0;
        return !ErrorPending();
    }
    // Last step of both readers: sets the state that the record does not hold, with no selection
    // and the view at the top left. A table stored without a font gets the default one, so
    // tableFont_ is not null afterwards.
    static void FinishRead(DenseSheet& t) {
        for (int& v : t.selection_) v = -1;
        t.noHeaderSeparator_ = 1;
        t.scrollRow_ = 0;
        t.scrollColumn_ = 0;
        if (!t.tableFont_) t.tableFont_ = std::make_unique<LogFont>(TableDefaultFont());
    }
};

// Builds the whole record in memory and hands it to the stream in one call. Returns 0 without
// writing when an error is already pending, otherwise the result of that call.
int DenseTable::WriteRecord(diskBuffer* stream) {
    if (ErrorPending()) return 0;
    ByteWriter out;
    TableRecordCodec::WriteSettings(*this, out);
    const int columns = GetColumnCount(), rows = GetRowCount();
    std::vector<const CellRecord*> texts, commented;
    // One row-major pass collects the texts and the commented cells. The cell loop below uses the
    // same order, which is the sole link between a text and its cell: the reader gives the next
    // text to the next cell whose marker is set.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const CellRecord* record = RecordAt(c, r);
            if (record->kind == kCellString && record->StringObject()) texts.push_back(record);
            if (record->comments) commented.push_back(record);
        }
    out.U32(static_cast<uint32_t>(texts.size()));
    for (const CellRecord* record : texts)
        out.Text(record->StringObject()->c_str(), static_cast<size_t>(record->StringObject()->Length()));
    out.U32(static_cast<uint32_t>(commented.size()));
    for (const CellRecord* record : commented) {
        for (const CellComment* node = record->comments->head; node; node = node->next) {
            // Nodes of other kinds and nodes without text are left out. A cell may thus write just
            // the closing 99, and it comes back with an empty comment list.
            if (node->kind != 1 || !node->text) continue;
            out.U16(1);
            out.Text(node->text->c_str(), static_cast<size_t>(node->text->Length()));
        }
        out.U16(99);
    }
    TableRecordCodec::WriteEntries(*this, out);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const CellRecord* record = RecordAt(c, r);
            out.U32(record->flags);
            out.U32(record->comments ? 1 : 0);
            out.U8(record->kind);
            out.U8(record->colourPair);
            out.U8(record->indent);
            out.U8(static_cast<uint8_t>(record->font));
            out.U16(record->numberFormat);
            if (record->kind == kCellString) {
                out.U16(0);
                // The marker is 1 under the same condition that put the text in the list above. A
                // text cell without a string object writes 0 and takes no text when read. With the
                // padding, 2 + 4 + 4 fills the ten payload bytes.
                out.U32(record->StringObject() ? 1 : 0);
                out.U32(0);
            } else if (record->kind == kCellNumber) {
                out.U16(0);
                uint64_t bits;
                const double value = record->Value();
                // Copies the double's bits into an integer so that U64 can write them low byte
                // first. The two bytes before it and these eight fill the payload.
                std::memcpy(&bits, &value, sizeof bits);
                out.U64(bits);
            } else {
                for (uint8_t b : record->payload) out.U8(b);
            }
        }
    return stream->WriteRecord(kRecordTable, out.bytes.data(), static_cast<int>(out.bytes.size()));
}

namespace {

constexpr int kOlderCellBytes = 16;

// The table of an older record (type 29): the title and the texts of its
// text cells are string records named by headers in the prefix, the cells
// 16 bytes each in the bulk at the record's end (flag byte at 4, kind at 5,
// digits at 6 or, when that byte is not negative, at 7, the value at 8 or
// ten payload bytes from 6).
DenseSheet* ConstructFromOlderRecord(diskBuffer* stream) {
    // Common way out for failures: deletes the half-built table, which may be null, and reports an
    // overrun unless a more exact error is already pending.
    auto overrun = [](DenseSheet* partial) {
        delete partial;
        if (!ErrorPending()) SetError(kErrorRecordOverrun);
        return static_cast<DenseSheet*>(nullptr);
    };
    const std::string title = stream->ReadStringRecord();
    stream->ReadShort();  // the kind: always a stored table
    const int columns = stream->ReadInt();
    const int rows = stream->ReadInt();
    if (ErrorPending()) return overrun(nullptr);
    // The product is taken in 64 bits, since 70000 x 70000 cells is 4,900,000,000 and would not
    // fit an int.
    const long long cells = static_cast<long long>(columns) * rows;
    if (columns < 0 || rows < 0 || cells * kOlderCellBytes > stream->Remaining()) return overrun(nullptr);
    // The bulk is found from the end: with a capacity of 1000 bytes and 12 cells it takes 192
    // bytes and starts at 808. The cursor reads the prefix and must not pass this point, while the
    // cells are reached by index.
    const int bulkStart = stream->Capacity() - static_cast<int>(cells * kOlderCellBytes);
    auto* table = new DenseSheet(columns, rows, 100, 0);
    if (ErrorPending()) return overrun(table);
    table->SetTitle(vstring(title.c_str()));
    if (!TableRecordCodec::ReadOlderSettings(*table, *stream, columns, rows, stream->FileVersion()) ||
        stream->Cursor() > bulkStart)
        return overrun(table);
    const unsigned char* bulk = stream->Bytes() + bulkStart;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const unsigned char* cell = bulk + (static_cast<long long>(r) * columns + c) * kOlderCellBytes;
            const uint8_t flagByte = cell[4];
            const int kind = cell[5];
            CellRecord& record = *table->RecordAt(c, r);
            // These cells carry no indent or font of their own, so they get indent 1 and font -1,
            // which means no font entry.
            record.indent = 1;
            record.font = -1;
            // For the four known kinds the low eight flag bits come from the file and the higher
            // bits stay as the new cell had them.
            if (kind == kCellString || kind == kCellNumber || kind == kCellGraph || kind == kCellShortText)
                record.flags = (record.flags & ~0xFFu) | flagByte;
            if (kind == kCellString) {
                // The next text header must still lie in the prefix.
                if (stream->Cursor() + kRecordHeaderBytes > bulkStart) return overrun(table);
                const std::string text = stream->ReadStringRecord();
                if (ErrorPending()) return overrun(table);
                record.kind = kCellString;
                record.SetStringObject(new vstring(text.c_str()));
            } else if (kind == kCellNumber) {
                // With byte 6 at 0xFE the digits are -2 and byte 7 is ignored; with byte 6 at 3
                // and byte 7 at 2 they are 2.
                const int digits = static_cast<int8_t>(cell[6]) < 0 ? static_cast<int8_t>(cell[6])
                                                                     : static_cast<int8_t>(cell[7]);
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(cell[8 + i]) << (8 * i);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                record.kind = kCellNumber;
                record.numberFormat = CellFormatFromDigits(digits);
                record.SetValue(value);
            } else if (kind == kCellGraph || kind == kCellShortText) {
                record.kind = static_cast<uint8_t>(kind);
                // Ten bytes from offset 6 reach exactly to the end of the 16-byte cell.
                std::memcpy(record.payload, cell + 6, sizeof record.payload);
                // A short text always ends within its ten bytes.
                if (kind == kCellShortText) record.payload[sizeof record.payload - 1] = 0;
            } else {
                record.kind = kCellEmpty;
                // Bit 0x10 is tested first and wins: a flag byte of 0x18 gives 0x14, 0x08 gives
                // 0xC, and one with neither bit gives 4. Unknown kinds also end up here as empty
                // cells.
                record.flags = (flagByte & 0x10) ? 0x14 : (flagByte & 0x8) ? 0xC : 4;
            }
        }
    // No references are counted on this path, because the older record brings no font, colour or
    // pair entries.
    TableRecordCodec::FinishRead(*table);
    table->UpdateUsedExtent();
    return table;
}

}  // namespace

// Returns a new table that the caller owns, or null with an error pending. The prefix is read and
// checked first and the cells are filled last, so texts and comments are at hand when their cells
// come up.
DenseSheet* DenseSheet::ConstructFromRecord(diskBuffer* stream, int olderLayout) {
    if (ErrorPending()) return nullptr;
    if (olderLayout) return ConstructFromOlderRecord(stream);
    const int size = stream->Remaining();
    // Takes all that is left of the record in one read. An empty record gives an empty buffer, and
    // the first reads from it then fail as an overrun.
    std::vector<unsigned char> bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0 && !stream->ReadBytes(bytes.data(), size)) return nullptr;
    const int version = stream->FileVersion();
    ByteReader in(bytes.data(), bytes.size());
    auto overrun = [](DenseSheet* partial) {
        delete partial;
        if (!ErrorPending()) SetError(kErrorRecordOverrun);
        return static_cast<DenseSheet*>(nullptr);
    };

    const std::string title = in.Text();
    in.U16();  // the kind: always a stored table
    const int columns = in.S32();
    const int rows = in.S32();
    // The counts must fit the record before anything is sized by them: at
    // least the settings, arrays and cells must remain.
    const long long cells = static_cast<long long>(columns) * rows;
    if (!in.ok() || columns < 0 || rows < 0 ||
        cells * kCellBytes + 2LL * columns + 4LL * rows > static_cast<long long>(in.Remaining()))
        return overrun(nullptr);
    auto* table = new DenseSheet(columns, rows, 100, 0);
    if (ErrorPending()) return overrun(table);
    table->SetTitle(vstring(title.c_str()));
    if (!TableRecordCodec::ReadSettings(*table, in, columns, rows)) return overrun(table);

    const uint32_t textCount = in.U32();
    // A cell holds at most one text, so a count above the number of cells is refused before any
    // text is read.
    if (textCount > static_cast<uint64_t>(cells)) return overrun(table);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < textCount && in.ok(); ++i) texts.push_back(in.Text());
    const uint32_t commentCount = in.U32();
    if (commentCount > static_cast<uint64_t>(cells)) return overrun(table);
    // Sized straight from the file's count, which is why the check above has to come first.
    std::vector<std::vector<std::string>> comments(commentCount);
    for (uint32_t i = 0; i < commentCount && in.ok(); ++i)
        for (unsigned mark = in.U16(); in.ok() && mark != 99; mark = in.U16()) {
            if (mark != 1) return overrun(table);
            comments[i].push_back(in.Text());
        }
    if (!TableRecordCodec::ReadEntries(*table, in, version)) return overrun(table);
    // Must match exactly: 12 cells need 288 bytes, and both 287 and 289 are refused. After this
    // the fixed-size reads in the cell loop cannot run out, which is what allows the unchecked
    // copy from Here().
    if (in.Remaining() != static_cast<size_t>(cells) * kCellBytes) return overrun(table);

    size_t nextText = 0, nextComment = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            CellRecord& record = *table->RecordAt(c, r);
            record.flags = in.U32();
            const uint32_t hasComments = in.U32();
            record.kind = static_cast<uint8_t>(in.U8());
            record.colourPair = static_cast<uint8_t>(in.U8());
            record.indent = static_cast<uint8_t>(in.U8());
            record.font = static_cast<int8_t>(in.U8());
            record.numberFormat = static_cast<uint16_t>(in.U16());
            std::memcpy(record.payload, in.Here(), sizeof record.payload);
            in.Skip(sizeof record.payload);
            if (record.kind == kCellString) {
                uint32_t marker;
                // Copied in the machine's own byte order, which does no harm because the marker is
                // just compared with zero.
                std::memcpy(&marker, record.payload + 2, sizeof marker);
                // Clears the bytes that came from the file, so a text cell with marker 0 is left
                // with an empty payload.
                std::memset(record.payload, 0, sizeof record.payload);
                if (marker) {
                    if (nextText >= texts.size()) return overrun(table);
                    record.SetStringObject(new vstring(texts[nextText++].c_str()));
                }
            } else if (record.kind == kCellNumber) {
                uint64_t bits = 0;
                // Puts the double together from its low byte up, so the value is the same on
                // machines of either byte order.
                for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(record.payload[2 + i]) << (8 * i);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                record.SetValue(value);
            }
            if (hasComments) {
                if (nextComment >= comments.size()) return overrun(table);
                for (const std::string& text : comments[nextComment]) record.SetComment(text.c_str());
                // A cell whose stored list had no texts still gets a list, so it is written as a
                // commented cell again.
                if (!record.comments) record.comments = new CellCommentList;
                ++nextComment;
            }
        }
    // Leftover texts or comments mean that the lists and the cell markers disagree, so the table
    // is refused instead of being returned with some of them lost.
    if (!in.ok() || nextText != texts.size() || nextComment != comments.size()) return overrun(table);
    TableRecordCodec::CountReferences(*table);
    TableRecordCodec::FinishRead(*table);
    table->UpdateUsedExtent();
    return table;
}
