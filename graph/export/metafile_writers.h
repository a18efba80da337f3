// The enhanced (EMF) and Windows (WMF) metafile writers of graph pictures, record by record, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/device/picture_writer.h"

namespace platform {
class DeviceContext;
}

// Little-endian fields appended to a byte block.
class ByteRecord {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Bytes(const void* data, size_t n);
    // Overwrites a field written earlier at `offset`.
    void PutU32(size_t offset, uint32_t v);
    void PutU16(size_t offset, uint16_t v);
    size_t Size() const { return bytes.size(); }

    std::vector<uint8_t> bytes;
};

// Shared by both writers: the objects of a picture (pens, brushes, fonts)
// take the lowest free slot of the object table; the current pen, brush
// and font are deleted when the next one is selected.
class MetafileWriterBase : public PictureWriter {
public:
    // `measure` answers the text widths of the current font (not owned).
    explicit MetafileWriterBase(platform::DeviceContext* measure) : measuring(measure) {}

    // The whole file (or clipboard picture) once Finish has run.
    virtual std::vector<uint8_t> Finish() = 0;
    // Set when the picture could not be written faithfully (a WMF
    // coordinate outside 16 bits).
    bool overflow = false;

protected:
    int AllocateSlot();
    void FreeSlot(int slot);
    int HandleCount() const { return static_cast<int>(slots.size()); }
    std::vector<bool> slots;
    platform::DeviceContext* measuring;
    int32_t penSlot = -1, brushSlot = -1, fontSlot = -1;
    platform::PenSpec pen;
    platform::BrushSpec brush;
    platform::FontSpec font;
    int32_t currentX = 0, currentY = 0;
};

// An enhanced metafile: the header (rclBounds in pixels of a 96-dpi
// reference device, rclFrame in hundredths of a millimetre, signature
// 0x464D4520, nBytes, nRecords, nHandles), a window of the layout size in
// 1/720 inch mapped anisotropically on a viewport of the output size in
// pixels, the drawing records, and EMR_EOF. Consecutive LineTo calls become
// one EMR_POLYLINETO.
class EmfWriter : public MetafileWriterBase {
public:
    // The window is layoutWidth x layoutHeight units, the viewport
    // viewportWidth x viewportHeight pixels at `dpi`.
    EmfWriter(platform::DeviceContext* measure, int32_t layoutWidth, int32_t layoutHeight, int32_t viewportWidth,
              int32_t viewportHeight, int dpi);

    std::vector<uint8_t> Finish() override;
    int RecordCount() const { return recordCount; }

    void SetPen(const platform::PenSpec& pen) override;
    void SetBrush(const platform::BrushSpec& brush) override;
    void SetFont(const platform::FontSpec& font) override;
    void SetTextColor(platform::ColorRef colour) override;
    void SetBkMode(int mode) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Polygon(const platform::Point* points, int count) override;
    void FillRect(const platform::Rect& rect, platform::ColorRef colour) override;
    void EraseRect(const platform::Rect& rect) override;
    void GradientFillRect(const platform::Rect& rect, platform::ColorRef first, platform::ColorRef base,
                          platform::ColorRef last, bool horizontal) override;
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ResetClip() override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;

private:
    // Starts a record of the type; End fills its size and counts it.
    size_t Begin(uint32_t type);
    void End(size_t start);
    void Simple(uint32_t type, std::initializer_list<int32_t> values);
    void Select(uint32_t handle);
    void Delete(int slot);
    void FlushPolyline();
    void Bounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A solid brush and null pen for one filled rectangle, then the old ones back.
    void SolidRectangle(const platform::Rect& rect, platform::ColorRef colour);

    ByteRecord out;
    int recordCount = 0;
    int32_t layoutWidth, layoutHeight, viewportWidth, viewportHeight;
    int dpi;
    std::vector<platform::Point> polyline;
};

// A Windows metafile with the 22-byte placeable header (key 0x9AC6CDD7,
// bounding box right and bottom the layout size, 720 units per inch, the
// XOR checksum of its first ten words), META_HEADER, a window of the layout
// size and the drawing records. Every coordinate must fit 16 bits: one that
// does not sets `overflow` and is not written.
class WmfWriter : public MetafileWriterBase {
public:
    WmfWriter(platform::DeviceContext* measure, int32_t layoutWidth, int32_t layoutHeight);

    // With the placeable header.
    std::vector<uint8_t> Finish() override;
    // Without it: the bytes a clipboard picture holds.
    std::vector<uint8_t> FinishBare();

    void SetPen(const platform::PenSpec& pen) override;
    void SetBrush(const platform::BrushSpec& brush) override;
    void SetFont(const platform::FontSpec& font) override;
    void SetTextColor(platform::ColorRef colour) override;
    void SetBkMode(int mode) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Polygon(const platform::Point* points, int count) override;
    void FillRect(const platform::Rect& rect, platform::ColorRef colour) override;
    void EraseRect(const platform::Rect& rect) override;
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ClipRect(int32_t, int32_t, int32_t, int32_t) override {}
    void ResetClip() override {}
    void TextOut(int32_t x, int32_t y, std::string_view text) override;

private:
    size_t Begin(uint16_t function);
    void End(size_t start);
    // Whether every value fits a signed 16-bit field (else overflow is set).
    bool Fits(std::initializer_list<int32_t> values);
    void Coord(int32_t v) { out.I16(static_cast<int16_t>(v)); }
    void Select(int slot);
    void Delete(int slot);
    void FlushPolyline();
    void SolidRectangle(const platform::Rect& rect, platform::ColorRef colour);
    int CreatePen(const platform::PenSpec& pen);
    int CreateBrush(const platform::BrushSpec& brush);

    ByteRecord out;
    uint32_t largestRecordWords = 0;
    int32_t layoutWidth, layoutHeight;
    std::vector<platform::Point> polyline;
};

// The key and checksum of a placeable header for a picture of right x
// bottom units at 720 per inch.
std::vector<uint8_t> PlaceableHeader(int16_t right, int16_t bottom);
