// PostScriptWriter: the Encapsulated PostScript text of a graph picture, written as the device draws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "graph/device/picture_writer.h"

// Numbers of the file. FormatGeneral writes `digits` significant digits in
// fixed notation when the decimal exponent lies between -1 and digits - 1,
// else as a mantissa with "e", a sign and three exponent digits; trailing
// zeros go but the decimal point stays (250 gives "250.", 0 "0.", 0.05 with
// ten digits "5.e-002"). NA and infinities give "0.".
std::string FormatGeneral(double value, int digits);
// The system's general format of 12 significant digits ("g.12").
std::string FormatG12(double value);
// r g b setrgbcolor with each channel times the single-precision 1/255,
// in g12 (so 255 is 1.00000005914, never an exact 1).
std::string PostScriptColorText(platform::ColorRef colour);
// A backslash before every "(", ")" and "\".
std::string EscapePostScriptText(std::string_view text);

// The writer of one export. Its file is opened by WriteHeader and closed by
// WriteTrailer (or the destructor, which then leaves what was written).
// Pieces gather in a buffer that is written out when the next piece would
// not fit; a piece larger than the buffer goes to the file whole, so the
// bytes never depend on where the buffer was flushed. Coordinates are
// device units of 1/720 inch, y downward from the top of the page.
class PostScriptWriter : public PictureWriter {
public:
    PostScriptWriter();
    ~PostScriptWriter() override;
    PostScriptWriter(const PostScriptWriter&) = delete;
    PostScriptWriter& operator=(const PostScriptWriter&) = delete;

    // Creates the file and writes its first line; false when it cannot be
    // created (nothing else is set).
    bool WriteHeader(const char* fileName);
    void BeginBuffer();
    void SetupPage();
    void WriteBoundingBox();
    void WriteProlog();
    void WritePageTransform();
    void WriteScale();
    void WriteTrailer();
    // Whether every byte reached the file (false after a failed write).
    bool Good() const { return good; }

    void Write(std::string_view piece);
    void GSave() { Write("gsave\n"); }
    void GRestore() { Write("grestore\n\n"); }
    void DefineHatch(int style);
    void BeginTextTransform();
    void ShowText(int32_t x, int32_t y, std::string_view text);

    // PictureWriter.
    void SetPen(const platform::PenSpec& pen) override;
    void SetBrush(const platform::BrushSpec& brush) override;
    void SetFont(const platform::FontSpec& font) override;
    void SetTextColor(platform::ColorRef colour) override;
    void SetBkMode(int) override {}
    void SelectGreyPen() override;
    void SelectTextPen() override;
    void SelectWhiteBrush() override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Polygon(const platform::Point* points, int count) override;
    void FillRect(const platform::Rect& rect, platform::ColorRef colour) override;
    void EraseRect(const platform::Rect& rect) override;
    void Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ResetClip() override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;

    // The page and the caller's choices, set before SetupPage.
    int landscape = 0;
    double widthInches = 0;
    double heightInches = 0;
    double userScaleX = 1.0;
    double userScaleY = 1.0;
    int boundingBox = 1;

    std::string pageHeightText;
    double pageHeight = 792;
    std::string deviceHeightText;
    double deviceHeight = 7920;
    std::string pointsPerUnitXText, pointsPerUnitYText;
    double pointsPerUnitX = 0.1, pointsPerUnitY = 0.1;
    std::string penColour;
    std::string penStyle;
    int noPen = 0;
    std::string fillColour;
    int hatch = -1;
    int noFill = 0;
    std::string textColour;
    platform::FontSpec font;

private:
    void FlushBuffer();
    // The fill part's and stroke part's texts of the closed shapes.
    void FillShape(const char* name, const char* fillOperator);

    std::FILE* file = nullptr;
    std::string buffer;
    bool buffering = false;
    bool flushEach = false;
    bool good = true;
};
