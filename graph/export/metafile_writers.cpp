// The EMF and WMF record writers: object slots, the headers, the drawing records and the placeable header.
#include "graph/export/metafile_writers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/device_context.h"
#include "platform/text_encoding.h"

namespace {

// EMF record types.
enum : uint32_t {
    // The numbers belong to the EMF format; Begin writes them as the first field of a record.
    kEmrHeader = 1,
    kEmrPolygon = 3,
    kEmrPolylineTo = 6,
    kEmrSetWindowExtEx = 9,
    kEmrSetViewportExtEx = 11,
    kEmrEof = 14,
    kEmrSetMapMode = 17,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrMoveToEx = 27,
    kEmrIntersectClipRect = 30,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrEllipse = 42,
    kEmrRectangle = 43,
    kEmrPie = 47,
    kEmrLineTo = 54,
    kEmrSelectClipRgn = 75,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
    kEmrExtCreatePen = 95,
    kEmrGradientFill = 118,
};

// WMF record functions.
enum : uint16_t {
    // The numbers belong to the WMF format; they are written as the 16-bit word after a record's
    // size.
    kMetaEof = 0x0000,
    kMetaSetBkMode = 0x0102,
    kMetaSetMapMode = 0x0103,
    kMetaSetPolyFillMode = 0x0106,
    kMetaSetTextColor = 0x0209,
    kMetaSetWindowOrg = 0x020B,
    kMetaSetWindowExt = 0x020C,
    kMetaLineTo = 0x0213,
    kMetaMoveTo = 0x0214,
    kMetaSelectObject = 0x012D,
    kMetaDeleteObject = 0x01F0,
    kMetaEllipse = 0x0418,
    kMetaRectangle = 0x041B,
    kMetaPie = 0x081A,
    kMetaPolygon = 0x0324,
    kMetaPolyline = 0x0325,
    kMetaTextOut = 0x0521,
    kMetaCreatePenIndirect = 0x02FA,
    kMetaCreateFontIndirect = 0x02FB,
    kMetaCreateBrushIndirect = 0x02FC,
};

// Lets the horizontal and vertical scales differ, which a picture stretched along one axis depends
// on.
constexpr int kMapAnisotropic = 8;
constexpr int kPolyFillAlternate = 1;
// The high bit marks a stock object. These handles take no slot, need no create record and must
// not be deleted.
constexpr uint32_t kStockNullPen = 0x80000008;
constexpr uint32_t kStockNullBrush = 0x80000005;
// Brush styles.
constexpr uint32_t kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2;
constexpr uint32_t kPenGeometricStyle = 0x00010000;
// A polyline is written once it holds this many points.
constexpr size_t kEmfPolylineLimit = 1 << 16;
// At 4 bytes a point, the largest polyline record is 32008 bytes, or 16004 words.
constexpr size_t kWmfPolylineLimit = 8000;

// The text as UTF-16 code units (Windows-1252 in).
std::vector<uint16_t> Utf16Of(std::string_view text) {
    const std::string utf8 = platform::Windows1252ToUtf8(std::string(text));
    std::vector<uint16_t> units;
    // Decodes one UTF-8 sequence per turn. The lead byte gives the length and the top bits, and
    // each following byte adds six more: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
    // A sequence cut off at the end of the text is decoded from the bytes that are there.
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = c;
        size_t length = 1;
        if (c >= 0xF0) length = 4, code = c & 0x07;
        else if (c >= 0xE0) length = 3, code = c & 0x0F;
        else if (c >= 0xC0) length = 2, code = c & 0x1F;
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            // Code points past 16 bits are split into a surrogate pair, ten bits in each half.
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    return units;
}

// The advance of each character of the text in the measuring context's font.
std::vector<int32_t> CharacterAdvances(platform::DeviceContext* measuring, std::string_view text) {
    std::vector<int32_t> advances;
    int32_t before = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        // Measures growing prefixes and takes differences, so that the advances add up exactly to
        // the width of the whole text. Prefix widths of 10, 17 and 25 give 10, 7 and 8. Without a
        // measuring context the advances are 0.
        const int32_t upTo = measuring ? measuring->GetTextExtent(text.substr(0, i)).width : 0;
        advances.push_back(upTo - before);
        before = upTo;
    }
    return advances;
}

// The face name cut to 31 bytes.
std::string FaceOf(const platform::FontSpec& font) { return font.faceName.substr(0, 31); }

}  // namespace

void ByteRecord::F32(float v) {
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the value to an integer instead.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void ByteRecord::Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
}

void ByteRecord::PutU32(size_t offset, uint32_t v) {
    assert(offset + 4 <= bytes.size() && "field past the record");
    // Lowest byte first, whatever the host's byte order: 108 is stored as 6C 00 00 00. The field
    // must already exist, since this overwrites bytes and does not extend the record.
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void ByteRecord::PutU16(size_t offset, uint16_t v) {
    assert(offset + 2 <= bytes.size() && "field past the record");
    bytes[offset] = static_cast<uint8_t>(v);
    bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// Hands out the lowest free index. For WMF this is essential: its create records carry no index,
// and playback puts a new object in the lowest free place, so the choice here must agree with it.
// The list never shrinks, so its size is the largest number of slots in use at once.
int MetafileWriterBase::AllocateSlot() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) {
            slots[i] = true;
            return static_cast<int>(i);
        }
    slots.push_back(true);
    return static_cast<int>(slots.size()) - 1;
}

void MetafileWriterBase::FreeSlot(int slot) {
    // An index out of range, such as the -1 of an object not yet made, is ignored.
    if (slot >= 0 && static_cast<size_t>(slot) < slots.size()) slots[static_cast<size_t>(slot)] = false;
}

// ===== EMF =====================================================================

EmfWriter::EmfWriter(platform::DeviceContext* measure, int32_t layoutWidth_, int32_t layoutHeight_,
                     int32_t viewportWidth_, int32_t viewportHeight_, int dpi_)
    : MetafileWriterBase(measure),
      layoutWidth(layoutWidth_),
      layoutHeight(layoutHeight_),
      viewportWidth(viewportWidth_),
      viewportHeight(viewportHeight_),
      dpi(dpi_ > 0 ? dpi_ : 96) {
    // EMF object index 0 is the metafile itself.
    slots.push_back(true);
    // The header is written in full by Finish; its place is kept here.
    const size_t start = Begin(kEmrHeader);
    // 25 fields after the type and size make a header of 108 bytes, the room that Finish fills
    // field by field.
    for (int i = 0; i < 25; ++i) out.U32(0);
    End(start);
    Simple(kEmrSetMapMode, {kMapAnisotropic});
    // The window is in layout units and the viewport in pixels. A layout of 5400 units on 720
    // pixels draws 7.5 units to a pixel, and drawing calls can keep using layout units.
    Simple(kEmrSetWindowExtEx, {layoutWidth, layoutHeight});
    Simple(kEmrSetViewportExtEx, {viewportWidth, viewportHeight});
    Simple(kEmrSetPolyFillMode, {kPolyFillAlternate});
    Simple(kEmrSetTextAlign, {0});
    Simple(kEmrSetBkMode, {platform::kBkTransparent});
}

size_t EmfWriter::Begin(uint32_t type) {
    // An offset, not a pointer, is returned, because the buffer may move as it grows. The zero
    // written as the size is replaced by End, so each Begin needs its End before the next record
    // starts.
    const size_t start = out.Size();
    out.U32(type);
    out.U32(0);
    return start;
}

void EmfWriter::End(size_t start) {
    while (out.Size() % 4) out.U8(0);
    // The size covers the type, the size field itself and the padding to 4 bytes. The count below
    // includes the header, whose record the constructor closes through here.
    out.PutU32(start + 4, static_cast<uint32_t>(out.Size() - start));
    ++recordCount;
}

void EmfWriter::Simple(uint32_t type, std::initializer_list<int32_t> values) {
    const size_t start = Begin(type);
    for (int32_t v : values) out.I32(v);
    End(start);
}

void EmfWriter::Bounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    out.I32(left);
    out.I32(top);
    out.I32(right);
    out.I32(bottom);
}

void EmfWriter::Select(uint32_t handle) { Simple(kEmrSelectObject, {static_cast<int32_t>(handle)}); }

void EmfWriter::Delete(int slot) {
    // Slot 0 stands for the metafile itself and -1 for no object; neither may be deleted.
    if (slot <= 0) return;
    Simple(kEmrDeleteObject, {slot});
    FreeSlot(slot);
}

void EmfWriter::FlushPolyline() {
    // Writes the collected points as one record. It starts at the current position, which is not
    // among the points, and leaves the position at the last one, so a long line split over several
    // records goes on without a gap.
    if (polyline.empty()) return;
    const size_t start = Begin(kEmrPolylineTo);
    // Starting from the extreme values lets the first point set all four bounds; the list is known
    // not to be empty.
    int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (const platform::Point& p : polyline) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    Bounds(l, t, r, b);
    out.U32(static_cast<uint32_t>(polyline.size()));
    for (const platform::Point& p : polyline) {
        out.I32(p.x);
        out.I32(p.y);
    }
    End(start);
    polyline.clear();
}

void EmfWriter::SetPen(const platform::PenSpec& newPen) {
    // The lines collected so far belong to the old pen and must be written before the new one is
    // selected. The other state changes and shapes flush for the same reason: records play back in
    // order.
    FlushPolyline();
    pen = newPen;
    const int old = penSlot;
    // The new pen takes its slot while the old one still holds its own, and the old one is deleted
    // only after the new one is selected. With pens alone the slots alternate: 1, then 2, then 1
    // again.
    penSlot = AllocateSlot();
    // A pen with end cap bits needs the extended record, since the plain one below keeps only the
    // line style.
    if (newPen.style & platform::kPenEndCapMask) {
        const size_t start = Begin(kEmrExtCreatePen);
        out.U32(static_cast<uint32_t>(penSlot));
        // 52 is the size of this record, 8 bytes of type and size plus 44 of fields. Both offsets
        // therefore point to its end and both lengths are 0.
        for (int i = 0; i < 4; ++i) out.U32(i % 2 ? 0 : 52);  // offBmi, cbBmi, offBits, cbBits: none
        out.U32(static_cast<uint32_t>((newPen.style & ~platform::kPenGeometric) | kPenGeometricStyle));
        // Geometric pens get a width of at least 1; the plain record keeps the width as given, 0
        // included.
        out.U32(static_cast<uint32_t>(std::max(1, newPen.width)));
        out.U32(kBrushSolid);
        out.U32(newPen.colour);
        out.U32(0);
        out.U32(0);
        End(start);
    } else {
        const size_t start = Begin(kEmrCreatePen);
        out.U32(static_cast<uint32_t>(penSlot));
        out.U32(static_cast<uint32_t>(newPen.style & platform::kPenStyleMask));
        out.I32(newPen.width);
        out.I32(0);
        out.U32(newPen.colour);
        End(start);
    }
    Select(static_cast<uint32_t>(penSlot));
    Delete(old);
}

void EmfWriter::SetBrush(const platform::BrushSpec& newBrush) {
    FlushPolyline();
    brush = newBrush;
    const int old = brushSlot;
    // A null brush uses the stock object and no slot. brushSlot becomes -1, which SolidRectangle
    // later reads as a sign to select the stock brush again.
    if (newBrush.kind == platform::BrushSpec::kNull) {
        brushSlot = -1;
        Select(kStockNullBrush);
        Delete(old);
        return;
    }
    brushSlot = AllocateSlot();
    const size_t start = Begin(kEmrCreateBrushIndirect);
    out.U32(static_cast<uint32_t>(brushSlot));
    out.U32(newBrush.kind == platform::BrushSpec::kHatched ? kBrushHatched : kBrushSolid);
    out.U32(newBrush.colour);
    out.U32(newBrush.kind == platform::BrushSpec::kHatched ? static_cast<uint32_t>(newBrush.hatch) : 0);
    End(start);
    Select(static_cast<uint32_t>(brushSlot));
    Delete(old);
}

void EmfWriter::SetFont(const platform::FontSpec& newFont) {
    FlushPolyline();
    font = newFont;
    const int old = fontSlot;
    fontSlot = AllocateSlot();
    const size_t start = Begin(kEmrExtCreateFontIndirectW);
    out.U32(static_cast<uint32_t>(fontSlot));
    out.I32(newFont.height);
    out.I32(0);
    // Written twice, as the format has separate fields for the angle of the line of text and that
    // of the characters.
    out.I32(newFont.escapement);
    out.I32(newFont.escapement);
    out.I32(newFont.weight);
    out.U8(newFont.italic ? 1 : 0);
    out.U8(newFont.underline ? 1 : 0);
    out.U8(newFont.strikeOut ? 1 : 0);
    for (int i = 0; i < 5; ++i) out.U8(0);  // character set, precisions, quality, pitch and family
    std::vector<uint16_t> face = Utf16Of(FaceOf(newFont));
    // The field is exactly 32 units: short names are padded with zeros, longer ones are cut, and
    // the last unit is forced to zero as the terminator.
    face.resize(32, 0);
    face[31] = 0;
    for (uint16_t unit : face) out.U16(unit);
    End(start);
    Select(static_cast<uint32_t>(fontSlot));
    Delete(old);
}

void EmfWriter::SetTextColor(platform::ColorRef colour) {
    FlushPolyline();
    Simple(kEmrSetTextColor, {static_cast<int32_t>(colour)});
}

void EmfWriter::SetBkMode(int mode) {
    FlushPolyline();
    Simple(kEmrSetBkMode, {mode});
}

void EmfWriter::MoveTo(int32_t x, int32_t y) {
    // Pending lines start from the old position, so they must be written before it moves.
    FlushPolyline();
    Simple(kEmrMoveToEx, {x, y});
    currentX = x;
    currentY = y;
}

void EmfWriter::LineTo(int32_t x, int32_t y) {
    // The point is only collected here. A path of many short lines thus becomes one record,
    // written at the next other call, at the limit or by Finish.
    polyline.push_back(platform::Point{x, y});
    currentX = x;
    currentY = y;
    if (polyline.size() >= kEmfPolylineLimit) FlushPolyline();
}

void EmfWriter::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    Simple(kEmrRectangle, {left, top, right, bottom});
}

void EmfWriter::Polygon(const platform::Point* points, int count) {
    FlushPolyline();
    // Fewer than two points draw nothing, but pending lines have been written by then.
    if (count < 2) return;
    const size_t start = Begin(kEmrPolygon);
    int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (int i = 0; i < count; ++i) {
        l = std::min(l, points[i].x);
        t = std::min(t, points[i].y);
        r = std::max(r, points[i].x);
        b = std::max(b, points[i].y);
    }
    Bounds(l, t, r, b);
    out.U32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        out.I32(points[i].x);
        out.I32(points[i].y);
    }
    End(start);
}

void EmfWriter::SolidRectangle(const platform::Rect& rect, platform::ColorRef colour) {
    // Draws with a brush made for this one rectangle and without an outline. The pen and brush
    // fields are left alone, so the caller's objects can be selected again afterwards.
    const int slot = AllocateSlot();
    const size_t start = Begin(kEmrCreateBrushIndirect);
    out.U32(static_cast<uint32_t>(slot));
    out.U32(kBrushSolid);
    out.U32(colour);
    out.U32(0);
    End(start);
    Select(static_cast<uint32_t>(slot));
    Select(kStockNullPen);
    // With the null pen a rectangle leaves out its right and bottom edges:
    // one more unit each way covers exactly the rectangle.
    Simple(kEmrRectangle, {rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    // Slots of 0 or less mean that no such object exists, and the stock one is selected in its
    // place. The temporary brush is deleted only after this, when it is no longer selected.
    Select(penSlot > 0 ? static_cast<uint32_t>(penSlot) : kStockNullPen);
    Select(brushSlot > 0 ? static_cast<uint32_t>(brushSlot) : kStockNullBrush);
    Delete(slot);
}

void EmfWriter::FillRect(const platform::Rect& rect, platform::ColorRef colour) {
    FlushPolyline();
    SolidRectangle(rect, colour);
}

void EmfWriter::EraseRect(const platform::Rect& rect) {
    FlushPolyline();
    // One row more than FillRect would cover. With the extra unit for the null pen, a frame of
    // 5400 by 3600 is written with right 5401 and bottom 3602.
    SolidRectangle(platform::Rect{rect.left, rect.top, rect.right, rect.bottom + 1}, 0xFFFFFF);
}

// The middle colour is not used: the record holds two corner vertices and one rectangle, so the
// colour runs straight from first to last.
void EmfWriter::GradientFillRect(const platform::Rect& rect, platform::ColorRef first, platform::ColorRef,
                                 platform::ColorRef last, bool horizontal) {
    FlushPolyline();
    const size_t start = Begin(kEmrGradientFill);
    Bounds(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    out.U32(2);
    out.U32(1);
    out.U32(horizontal ? 0 : 1);  // GRADIENT_FILL_RECT_H or _V
    const auto vertex = [&](int32_t x, int32_t y, platform::ColorRef c) {
        out.I32(x);
        out.I32(y);
        // The format has 16-bit colour channels, so the 8-bit value goes in the high byte: 0x80
        // becomes 0x8000. The fourth channel, alpha, stays 0.
        out.U16(static_cast<uint16_t>(platform::RedOf(c) << 8));
        out.U16(static_cast<uint16_t>(platform::GreenOf(c) << 8));
        out.U16(static_cast<uint16_t>(platform::BlueOf(c) << 8));
        out.U16(0);
    };
    vertex(rect.left, rect.top, first);
    vertex(rect.right, rect.bottom, last);
    // The rectangle is given by the indices of its two corner vertices, 0 and 1.
    out.U32(0);
    out.U32(1);
    End(start);
}

void EmfWriter::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2) {
    FlushPolyline();
    Simple(kEmrPie, {left, top, right, bottom, x1, y1, x2, y2});
}

void EmfWriter::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    Simple(kEmrEllipse, {left, top, right, bottom});
}

void EmfWriter::ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    // A new clip replaces the old one, as on the screen's device.
    ResetClip();
    // The format leaves out the right and bottom edges of a clip rectangle; one more unit each way
    // keeps the caller's last column and row visible.
    Simple(kEmrIntersectClipRect, {left, top, right + 1, bottom + 1});
}

void EmfWriter::ResetClip() {
    FlushPolyline();
    Simple(kEmrSelectClipRgn, {0, 5});  // no region with RGN_COPY: no clipping
}

void EmfWriter::TextOut(int32_t x, int32_t y, std::string_view text) {
    FlushPolyline();
    if (text.empty()) return;
    const std::vector<uint16_t> units = Utf16Of(text);
    std::vector<int32_t> advances = CharacterAdvances(measuring, text);
    // One advance per code unit (a surrogate pair's second unit advances 0).
    advances.resize(units.size(), 0);
    const size_t start = Begin(kEmrExtTextOutW);
    // Right and bottom below left and top mark an empty rectangle, here and in the text block
    // further down.
    Bounds(0, 0, -1, -1);
    out.U32(1);  // GM_COMPATIBLE
    out.F32(0);
    out.F32(0);
    out.I32(x);
    out.I32(y);
    out.U32(static_cast<uint32_t>(units.size()));
    // The characters start after 8 bytes of type and size, 16 of bounds, 4 of mode, 8 of scales
    // and 40 of text fields: 76 in all.
    const uint32_t stringOffset = 76;
    // Rounded up to 4 bytes so that the advances start aligned. Three characters take 6 bytes,
    // padded to 8, which puts the advances at offset 84. The padding loop below must produce the
    // same length.
    const uint32_t stringBytes = static_cast<uint32_t>((units.size() * 2 + 3) / 4 * 4);
    out.U32(stringOffset);
    out.U32(0);
    Bounds(0, 0, -1, -1);
    out.U32(stringOffset + stringBytes);
    for (uint16_t unit : units) out.U16(unit);
    while ((out.Size() - start) % 4) out.U8(0);
    for (int32_t advance : advances) out.I32(advance);
    End(start);
}

// Closes the picture and then fills in the header, as its totals are known only now. It appends an
// end record, so it may run once for each writer.
std::vector<uint8_t> EmfWriter::Finish() {
    FlushPolyline();
    // The stock pen and brush are selected first, so that the picture's own are not in use when
    // they are deleted.
    Select(kStockNullPen);
    Select(kStockNullBrush);
    Delete(penSlot);
    Delete(brushSlot);
    Delete(fontSlot);
    penSlot = brushSlot = fontSlot = -1;
    const size_t eof = Begin(kEmrEof);
    out.U32(0);
    // With no palette entries the offset is just the place where they would start, 16, and the
    // last field repeats the record's size of 20.
    out.U32(16);
    out.U32(20);
    End(eof);
    // The header: bounds in pixels of the output, frame in 0.01 mm, and
    // the reference device a 96-dpi screen of 1024 x 768 pixels.
    const double widthMm = 25.4 * viewportWidth / dpi, heightMm = 25.4 * viewportHeight / dpi;
    // Starts behind the header's type and size. Each put moves on by 4 bytes, so the calls must
    // keep the order of the header's fields.
    size_t at = 8;
    const auto put = [&](uint32_t v) {
        out.PutU32(at, v);
        at += 4;
    };
    put(0);
    put(0);
    // The bounds include their last pixel: a width of 720 ends at 719. An empty viewport gives 0,
    // not -1.
    put(static_cast<uint32_t>(std::max(0, viewportWidth - 1)));
    put(static_cast<uint32_t>(std::max(0, viewportHeight - 1)));
    put(0);
    put(0);
    put(static_cast<uint32_t>(std::lround(widthMm * 100)));
    put(static_cast<uint32_t>(std::lround(heightMm * 100)));
    put(0x464D4520);
    put(0x10000);
    // Correct only after the end record has been written, as it covers the whole file.
    put(static_cast<uint32_t>(out.Size()));
    put(static_cast<uint32_t>(recordCount));
    out.PutU16(at, static_cast<uint16_t>(HandleCount()));
    out.PutU16(at + 2, 0);
    at += 4;
    put(0);  // no description
    put(0);
    put(0);  // no palette
    put(1024);
    put(768);
    // 1024 pixels at 96 dpi are 270.93 mm, rounded to 271 here and given as 270933 micrometres at
    // the end of the header; 768 pixels are 203.2 mm.
    put(271);
    put(203);
    put(0);  // no pixel format
    put(0);
    put(0);  // not OpenGL
    put(270933);
    put(203200);
    return out.bytes;
}

// ===== WMF =====================================================================

std::vector<uint8_t> PlaceableHeader(int16_t right, int16_t bottom) {
    ByteRecord header;
    header.U32(0x9AC6CDD7);
    header.U16(0);
    header.I16(0);
    header.I16(0);
    header.I16(right);
    header.I16(bottom);
    // Units per inch, matching the layout resolution: a right edge of 5400 tells a reader that the
    // picture is 7.5 inches wide.
    header.U16(720);
    header.U32(0);
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, read low byte first. With it the
    // header is 22 bytes long.
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= static_cast<uint16_t>(header.bytes[i] | (header.bytes[i + 1] << 8));
    header.U16(checksum);
    return header.bytes;
}

WmfWriter::WmfWriter(platform::DeviceContext* measure, int32_t layoutWidth_, int32_t layoutHeight_)
    : MetafileWriterBase(measure), layoutWidth(layoutWidth_), layoutHeight(layoutHeight_) {
    // Nine words, 18 bytes; the offsets in FinishBare count from this start of the buffer.
    for (int i = 0; i < 9; ++i) out.U16(0);  // META_HEADER, filled by FinishBare
    size_t start = Begin(kMetaSetMapMode);
    out.U16(kMapAnisotropic);
    End(start);
    start = Begin(kMetaSetWindowOrg);
    out.I16(0);
    out.I16(0);
    End(start);
    // A frame too large for 16 bits sets overflow and leaves the extent out, so no cut-off number
    // is written.
    if (Fits({layoutWidth, layoutHeight})) {
        start = Begin(kMetaSetWindowExt);
        // WMF stores the parameters of most calls in reverse order, so the height comes before the
        // width. The same holds for the positions, rectangles and pies below, while the points of
        // polygons and polylines stay x before y.
        Coord(layoutHeight);
        Coord(layoutWidth);
        End(start);
    }
    start = Begin(kMetaSetPolyFillMode);
    out.U16(kPolyFillAlternate);
    End(start);
    SetBkMode(platform::kBkTransparent);
}

size_t WmfWriter::Begin(uint16_t function) {
    const size_t start = out.Size();
    out.U32(0);
    out.U16(function);
    return start;
}

void WmfWriter::End(size_t start) {
    // WMF counts in 16-bit words, so a record with an odd number of bytes gets one more. Selecting
    // an object takes 4 bytes of size, 2 of function and 2 of slot: 4 words.
    if ((out.Size() - start) % 2) out.U8(0);
    const auto words = static_cast<uint32_t>((out.Size() - start) / 2);
    out.PutU32(start, words);
    // The file header must state the largest record, for which the maximum is kept as records are
    // closed.
    largestRecordWords = std::max(largestRecordWords, words);
}

bool WmfWriter::Fits(std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (v < INT16_MIN || v > INT16_MAX) {
            // Stays set once raised. The drawing calls then skip their record, and
            // Graph::WriteWindowsMetafile refuses the picture after the drawing.
            overflow = true;
            return false;
        }
    return true;
}

void WmfWriter::Select(int slot) {
    if (slot < 0) return;
    const size_t start = Begin(kMetaSelectObject);
    out.U16(static_cast<uint16_t>(slot));
    End(start);
}

void WmfWriter::Delete(int slot) {
    if (slot < 0) return;
    const size_t start = Begin(kMetaDeleteObject);
    out.U16(static_cast<uint16_t>(slot));
    End(start);
    FreeSlot(slot);
}

void WmfWriter::FlushPolyline() {
    // LineTo puts in the starting point along with the first end point, so the list holds either
    // nothing or at least two points here.
    if (polyline.size() < 2) {
        polyline.clear();
        return;
    }
    const size_t start = Begin(kMetaPolyline);
    out.U16(static_cast<uint16_t>(polyline.size()));
    for (const platform::Point& p : polyline) {
        Coord(p.x);
        Coord(p.y);
    }
    End(start);
    // A polyline leaves the current position where it was; LineTo moves it.
    const platform::Point last = polyline.back();
    polyline.clear();
    const size_t move = Begin(kMetaMoveTo);
    Coord(last.y);
    Coord(last.x);
    End(move);
}

int WmfWriter::CreatePen(const platform::PenSpec& newPen) {
    const int slot = AllocateSlot();
    const size_t start = Begin(kMetaCreatePenIndirect);
    out.U16(static_cast<uint16_t>(newPen.style & platform::kPenStyleMask));
    // A pen too wide for 16 bits is narrowed to 32767 instead of counting as an overflow.
    Coord(std::min(newPen.width, static_cast<int>(INT16_MAX)));
    out.I16(0);
    out.U32(newPen.colour);
    End(start);
    return slot;
}

int WmfWriter::CreateBrush(const platform::BrushSpec& newBrush) {
    const int slot = AllocateSlot();
    const size_t start = Begin(kMetaCreateBrushIndirect);
    const bool hatched = newBrush.kind == platform::BrushSpec::kHatched;
    // WMF has no stock handles, so a null brush is a real object with a slot here, unlike in the
    // EMF writer.
    out.U16(static_cast<uint16_t>(newBrush.kind == platform::BrushSpec::kNull ? kBrushNull
                                  : hatched                                    ? kBrushHatched
                                                                               : kBrushSolid));
    out.U32(newBrush.colour);
    out.U16(static_cast<uint16_t>(hatched ? newBrush.hatch : 0));
    End(start);
    return slot;
}

void WmfWriter::SetPen(const platform::PenSpec& newPen) {
    FlushPolyline();
    pen = newPen;
    const int old = penSlot;
    // Created and selected before the old pen is deleted, so the new one never takes the old one's
    // slot and no selected pen is removed.
    penSlot = CreatePen(newPen);
    Select(penSlot);
    Delete(old);
}

void WmfWriter::SetBrush(const platform::BrushSpec& newBrush) {
    FlushPolyline();
    brush = newBrush;
    const int old = brushSlot;
    brushSlot = CreateBrush(newBrush);
    Select(brushSlot);
    Delete(old);
}

void WmfWriter::SetFont(const platform::FontSpec& newFont) {
    FlushPolyline();
    font = newFont;
    const int old = fontSlot;
    fontSlot = AllocateSlot();
    const size_t start = Begin(kMetaCreateFontIndirect);
    // Font numbers beyond 16 bits are limited without raising overflow: a height of 40000 is
    // written as 32767.
    const auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
    out.I16(clamp16(newFont.height));
    out.I16(0);
    out.I16(clamp16(newFont.escapement));
    out.I16(clamp16(newFont.escapement));
    out.I16(clamp16(newFont.weight));
    out.U8(newFont.italic ? 1 : 0);
    out.U8(newFont.underline ? 1 : 0);
    out.U8(newFont.strikeOut ? 1 : 0);
    for (int i = 0; i < 5; ++i) out.U8(0);
    // Filled with zeros beforehand; as the name is cut to 31 bytes, a terminator remains. The
    // bytes go out unconverted, where the EMF writer turns them into UTF-16.
    char face[32] = {};
    const std::string name = FaceOf(newFont);
    std::memcpy(face, name.data(), name.size());
    out.Bytes(face, sizeof face);
    End(start);
    Select(fontSlot);
    Delete(old);
}

void WmfWriter::SetTextColor(platform::ColorRef colour) {
    FlushPolyline();
    const size_t start = Begin(kMetaSetTextColor);
    out.U32(colour);
    End(start);
}

void WmfWriter::SetBkMode(int mode) {
    FlushPolyline();
    const size_t start = Begin(kMetaSetBkMode);
    out.U16(static_cast<uint16_t>(mode));
    out.U16(0);
    End(start);
}

void WmfWriter::MoveTo(int32_t x, int32_t y) {
    FlushPolyline();
    // The position is kept even when it does not fit and no record is written; LineTo checks it
    // again before starting a line from it.
    currentX = x;
    currentY = y;
    if (!Fits({x, y})) return;
    const size_t start = Begin(kMetaMoveTo);
    Coord(y);
    Coord(x);
    End(start);
}

void WmfWriter::LineTo(int32_t x, int32_t y) {
    if (!Fits({x, y})) return;
    if (polyline.empty()) {
        if (!Fits({currentX, currentY})) return;
        // The WMF polyline does not start from the current position, so that position becomes its
        // first point. After a split at the limit this repeats the last point and joins the two
        // parts.
        polyline.push_back(platform::Point{currentX, currentY});
    }
    polyline.push_back(platform::Point{x, y});
    currentX = x;
    currentY = y;
    if (polyline.size() >= kWmfPolylineLimit) FlushPolyline();
}

void WmfWriter::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    if (!Fits({left, top, right, bottom})) return;
    const size_t start = Begin(kMetaRectangle);
    Coord(bottom);
    Coord(right);
    Coord(top);
    Coord(left);
    End(start);
}

void WmfWriter::Polygon(const platform::Point* points, int count) {
    FlushPolyline();
    if (count < 2) return;
    for (int i = 0; i < count; ++i)
        if (!Fits({points[i].x, points[i].y})) return;
    const size_t start = Begin(kMetaPolygon);
    out.U16(static_cast<uint16_t>(std::min(count, 0xFFFF)));
    for (int i = 0; i < count && i < 0xFFFF; ++i) {
        Coord(points[i].x);
        Coord(points[i].y);
    }
    End(start);
}

void WmfWriter::SolidRectangle(const platform::Rect& rect, platform::ColorRef colour) {
    // The enlarged edges are the ones tested, since they are what gets written: a right edge of
    // 32767 already fails.
    if (!Fits({rect.left, rect.top, rect.right + 1, rect.bottom + 1})) return;
    // Brush and pen take two slots for this one rectangle and give them back at the end, so
    // repeated fills do not make the slot list grow.
    const int brushTemp = CreateBrush(platform::BrushSpec{platform::BrushSpec::kSolid, colour, platform::kHatchNone});
    const int penTemp = CreatePen(platform::PenSpec{platform::kPenNull, 0, 0});
    Select(brushTemp);
    Select(penTemp);
    // With the null pen a rectangle leaves out its right and bottom edges.
    const size_t start = Begin(kMetaRectangle);
    Coord(rect.bottom + 1);
    Coord(rect.right + 1);
    Coord(rect.top);
    Coord(rect.left);
    End(start);
    Select(penSlot);
    Select(brushSlot);
    // Without an object of its own the context goes back to its defaults
    // when the temporaries are deleted.
    Delete(penTemp);
    Delete(brushTemp);
}

void WmfWriter::FillRect(const platform::Rect& rect, platform::ColorRef colour) {
    FlushPolyline();
    SolidRectangle(rect, colour);
}

void WmfWriter::EraseRect(const platform::Rect& rect) {
    FlushPolyline();
    SolidRectangle(platform::Rect{rect.left, rect.top, rect.right, rect.bottom + 1}, 0xFFFFFF);
}

void WmfWriter::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2) {
    FlushPolyline();
    if (!Fits({left, top, right, bottom, x1, y1, x2, y2})) return;
    const size_t start = Begin(kMetaPie);
    for (int32_t v : {y2, x2, y1, x1, bottom, right, top, left}) Coord(v);
    End(start);
}

void WmfWriter::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FlushPolyline();
    if (!Fits({left, top, right, bottom})) return;
    const size_t start = Begin(kMetaEllipse);
    for (int32_t v : {bottom, right, top, left}) Coord(v);
    End(start);
}

void WmfWriter::TextOut(int32_t x, int32_t y, std::string_view text) {
    FlushPolyline();
    if (text.empty() || !Fits({x, y})) return;
    // The length field has 16 bits, so longer text is cut at 32767 bytes. The bytes are written as
    // they come, with one byte of padding after an odd length to keep the position that follows on
    // a word boundary.
    const size_t length = std::min<size_t>(text.size(), INT16_MAX);
    const size_t start = Begin(kMetaTextOut);
    out.U16(static_cast<uint16_t>(length));
    out.Bytes(text.data(), length);
    if (length % 2) out.U8(0);
    Coord(y);
    Coord(x);
    End(start);
}

// Ends the metafile and fills in the 18 bytes kept at its start. Like the EMF writer's Finish it
// appends an end record, so a writer is finished either through this or through Finish, once.
std::vector<uint8_t> WmfWriter::FinishBare() {
    FlushPolyline();
    Delete(penSlot);
    Delete(brushSlot);
    Delete(fontSlot);
    penSlot = brushSlot = fontSlot = -1;
    // An empty record of 3 words, just size and function.
    const size_t eof = Begin(kMetaEof);
    End(eof);
    out.PutU16(0, 1);       // a memory metafile
    out.PutU16(2, 9);       // header words
    out.PutU16(4, 0x0300);  // version
    // The total is in words and does not include the placeable header, which is no part of the
    // metafile proper.
    out.PutU32(6, static_cast<uint32_t>(out.Size() / 2));
    out.PutU16(10, static_cast<uint16_t>(HandleCount()));
    out.PutU32(12, largestRecordWords);
    out.PutU16(16, 0);
    return out.bytes;
}

std::vector<uint8_t> WmfWriter::Finish() {
    std::vector<uint8_t> body = FinishBare();
    // The frame is limited to what the header's 16-bit fields can hold; the overflow flag, not
    // this limit, tells the caller that a picture was too large.
    std::vector<uint8_t> file = PlaceableHeader(static_cast<int16_t>(std::clamp<int32_t>(layoutWidth, 0, INT16_MAX)),
                                                static_cast<int16_t>(std::clamp<int32_t>(layoutHeight, 0, INT16_MAX)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
