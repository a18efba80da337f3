// The Encapsulated PostScript writer: number forms, the file's header, prolog, page transform, drawing operations and trailer.
#include "graph/export/postscript_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/numbers/number_values.h"
#include "core/text/vstring.h"

namespace {

// Pieces gather up to this many bytes before they are written.
constexpr size_t kBufferBytes = 1 << 16;
// The single-precision 1/255: a channel of 255 becomes 1.0000000591389835.
constexpr double kChannelScale = 0.0039215688593685627;
constexpr double kRadiansToFlippedDegrees = -57.29577951308232;

std::string Int(int64_t value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string G10(double value) { return FormatGeneral(value, 10); }

// x y for the integer forms, the pieces joined with one blank.
std::string IntPair(int32_t x, int32_t y) { return Int(x) + " " + Int(y); }

}  // namespace

std::string FormatGeneral(double value, int digits) {
    if (!std::isfinite(value) || value == 0) return "0.";
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    const char* e = std::strchr(text, 'e');
    const int exponent = std::atoi(e + 1);
    std::string out;
    if (exponent >= -1 && exponent <= digits - 1) {
        std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
        out = text;
        if (out.find('.') == std::string::npos) out += '.';
        while (out.back() == '0') out.pop_back();
        return out;
    }
    std::string mantissa(text, static_cast<size_t>(e - text));
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    while (mantissa.back() == '0') mantissa.pop_back();
    std::snprintf(text, sizeof text, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + text;
}

std::string FormatG12(double value) { return FormatValue(value, "g.12").c_str(); }

std::string PostScriptColorText(platform::ColorRef colour) {
    return FormatG12(platform::RedOf(colour) * kChannelScale) + " " + FormatG12(platform::GreenOf(colour) * kChannelScale) +
           " " + FormatG12(platform::BlueOf(colour) * kChannelScale) + " setrgbcolor\n";
}

std::string EscapePostScriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

PostScriptWriter::PostScriptWriter()
    : penColour("0. 0. 0. setrgbcolor\n"),
      penStyle("1. setlinewidth\n1 setlinecap\n"),
      fillColour("0. 0. 0. setrgbcolor\n"),
      textColour("0. 0. 0. setrgbcolor\n") {
    font.faceName = "Helvetica";
    font.height = 9;
    font.weight = 0;
}

PostScriptWriter::~PostScriptWriter() {
    if (file) {
        FlushBuffer();
        std::fclose(file);
    }
}

bool PostScriptWriter::WriteHeader(const char* fileName) {
    file = std::fopen(fileName, "wb");
    if (!file) return false;
    static constexpr char kFirstLine[] = "%!PS-Adobe-3.0 EPSF-3.0\n";
    if (std::fwrite(kFirstLine, 1, sizeof kFirstLine - 1, file) != sizeof kFirstLine - 1) good = false;
    return true;
}

void PostScriptWriter::BeginBuffer() {
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    buffer.reserve(kBufferBytes);
    buffering = true;
}

void PostScriptWriter::SetupPage() {
    pageHeight = 792;
    pageHeightText = G10(pageHeight);
    pointsPerUnitX = pointsPerUnitY = 72.0 / 720.0;
    pointsPerUnitXText = G10(pointsPerUnitX);
    pointsPerUnitYText = G10(pointsPerUnitY);
    deviceHeight = pageHeight / pointsPerUnitY;
    deviceHeightText = G10(deviceHeight);
}

void PostScriptWriter::WriteBoundingBox() {
    float a, b, c;
    if (landscape) {
        a = 0;
        b = static_cast<float>(72 * heightInches);
        c = static_cast<float>(72 * widthInches);
    } else {
        a = static_cast<float>(792 - 72 * heightInches);
        b = static_cast<float>(72 * widthInches);
        c = 792;
    }
    Write("%%BoundingBox: 0 " + Int(static_cast<int64_t>(std::ceil(a))) + " " + Int(static_cast<int64_t>(std::ceil(b))) +
          " " + Int(static_cast<int64_t>(std::ceil(c))) + "\n");
    Write("%%HiResBoundingBox: " + FormatGeneral(0, 6) + " " + FormatGeneral(a, 6) + " " + FormatGeneral(b, 6) + " " +
          FormatGeneral(c, 6) + "\n");
}

void PostScriptWriter::WriteProlog() {
    for (const char* piece : {"%%Pages: 1\n", "%%Creator: Ostrel 5.0\n", "%%EndComments\n", "%%EndProlog\n",
                              "%%Page: 1 1\n", "mark\n", "50 dict begin\n"})
        Write(piece);
}

void PostScriptWriter::WritePageTransform() {
    if (landscape) {
        Write("90 rotate\n");
        Write("0 -" + pageHeightText + " translate\n");
    }
    Write("[1 0 0 -1 0 " + pageHeightText + "] concat\n");
}

void PostScriptWriter::WriteScale() {
    Write(FormatGeneral(userScaleX, 2) + " " + FormatGeneral(userScaleY, 2) + " scale\n");
    Write(pointsPerUnitXText + " " + pointsPerUnitYText + " scale\n\n");
}

void PostScriptWriter::WriteTrailer() {
    Write("end\n");
    Write("counttomark\n");
    Write("{pop} repeat\n");
    flushEach = true;
    Write("%%EOF\n");
    if (file) {
        if (std::fclose(file) != 0) good = false;
        file = nullptr;
    }
}

void PostScriptWriter::FlushBuffer() {
    if (!file || buffer.empty()) return;
    if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) good = false;
    buffer.clear();
}

void PostScriptWriter::Write(std::string_view piece) {
    if (!file || !buffering) return;
    if (buffer.size() + piece.size() > kBufferBytes - 1) FlushBuffer();
    if (piece.size() > kBufferBytes - 1) {
        if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) good = false;
    } else {
        buffer.append(piece);
    }
    if (flushEach) FlushBuffer();
}

// --- drawing state ------------------------------------------------------------------

void PostScriptWriter::SetPen(const platform::PenSpec& pen) {
    penColour = PostScriptColorText(pen.colour);
    const int cap = (pen.style & platform::kPenEndCapSquare) ? 2 : (pen.style & platform::kPenEndCapFlat) ? 0 : 1;
    penStyle = Int(pen.width) + " setlinewidth\n" + Int(cap) + " setlinecap\n";
    noPen = pen.IsNull() ? 1 : 0;
}

void PostScriptWriter::SetBrush(const platform::BrushSpec& brush) {
    if (brush.kind == platform::BrushSpec::kNull) {
        noFill = 1;
        hatch = -1;
        return;
    }
    fillColour = PostScriptColorText(brush.colour);
    hatch = brush.kind == platform::BrushSpec::kHatched ? brush.hatch : -1;
    noFill = 0;
    if (hatch != -1) DefineHatch(hatch);
}

void PostScriptWriter::SelectWhiteBrush() {
    fillColour = "1. 1. 1. setrgbcolor\n";
    hatch = -1;
    noFill = 0;
}

void PostScriptWriter::SelectGreyPen() {
    penColour = ".5 .5 .5 setrgbcolor\n";
    penStyle = "1. setlinewidth\n1 setlinecap\n";
    noPen = 0;
}

void PostScriptWriter::SelectTextPen() {
    penColour = "0. 0. 0. setrgbcolor\n";
    penStyle = "1. setlinewidth\n1 setlinecap\n";
    noPen = 0;
}

void PostScriptWriter::SetTextColor(platform::ColorRef colour) { textColour = PostScriptColorText(colour); }

void PostScriptWriter::SetFont(const platform::FontSpec& newFont) {
    font = newFont;
    // The face without blanks, control characters and bytes above 127, and
    // without the delimiters that would end a PostScript name early.
    std::string name;
    for (char c : font.faceName)
        if (static_cast<signed char>(c) > 32 && !std::strchr("()<>[]{}/%", c)) name += c;
    const bool bold = font.weight >= 700;
    if (bold || font.italic) name += '-';
    if (bold) name += "Bold";
    if (font.italic) name += "Italic";
    Write("/" + name + " " + G10(std::abs(static_cast<double>(font.height))) + " selectfont\n");
    Write("/FontScaleY {currentfont /FontMatrix get\n3 get} def\n");
    Write("/FontHeight {currentfont /FontBBox get\n3 get\nFontScaleY mul} def\n\n");
}

void PostScriptWriter::DefineHatch(int style) {
    Write("<<\n/PatternType 1\n/PaintType 1\n/TilingType 1\n/BBox [0 0 50 50]\n/XStep 50\n/YStep 50\n/PaintProc{gsave\n" +
          fillColour + "0.5 setlinewidth\n1 setlinecap\n");
    if (style == platform::kHatchHorizontal || style == platform::kHatchCross) Write("0 10 moveto\n50 10 lineto stroke\n");
    if (style == platform::kHatchVertical || style == platform::kHatchCross) Write("10 0 moveto\n10 50 lineto stroke\n");
    if (style == platform::kHatchForwardDiagonal || style == platform::kHatchDiagonalCross)
        Write("0 0 moveto\n50 50 lineto stroke\n");
    if (style == platform::kHatchBackwardDiagonal || style == platform::kHatchDiagonalCross)
        Write("0 50 moveto\n50 0 lineto stroke\n");
    Write("grestore\n} bind\n>>\nmatrix\nmakepattern\n/Hatch exch def\n");
}

// --- primitives ------------------------------------------------------------------

void PostScriptWriter::MoveTo(int32_t x, int32_t y) { Write(IntPair(x, y) + " moveto\n"); }

void PostScriptWriter::LineTo(int32_t x, int32_t y) {
    const std::string point = IntPair(x, y);
    if (!noPen) {
        std::string piece;
        piece.reserve(penColour.size() + penStyle.size() + 40);
        piece.append(penColour).append(penStyle).append(point).append(" lineto stroke\n");
        Write(piece);
    }
    Write(point + " moveto\n");
}

void PostScriptWriter::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const std::string x = Int(left), y = Int(bottom), w = Int(static_cast<int64_t>(right) - left),
                      h = Int(static_cast<int64_t>(top) - bottom);
    if (!noFill) {
        Write("/RectforFill {gsave newpath\n" + x + " " + y + " moveto\n" + w + " 0 rlineto\n0 " + h + " rlineto\n" + w +
              " neg 0 rlineto\nclosepath\nfill\ngrestore} def\n");
        if (hatch != -1) Write("gsave\nHatch setpattern\nRectforFill\ngrestore\n\n");
        else Write(fillColour + "RectforFill\n");
    }
    if (!noPen) Write(penColour + penStyle + x + " " + y + " " + w + " " + h + " rectstroke\n\n");
}

void PostScriptWriter::Polygon(const platform::Point* points, int count) {
    if (count < 1) return;
    std::string path = "/PolyforFill {newpath\n" + G10(points[0].x) + " " + G10(points[0].y) + " moveto\n";
    for (int i = 1; i < count; ++i) path += G10(points[i].x) + " " + G10(points[i].y) + " lineto\n";
    path += "closepath} def\n";
    Write(path);
    if (!noFill) {
        if (hatch != -1) Write("gsave\nHatch setpattern\nPolyforFill fill\ngrestore\n\n");
        else Write("gsave\n" + fillColour + "PolyforFill fill\ngrestore\n\n");
    }
    if (!noPen) Write("gsave\n" + penColour + penStyle + "PolyforFill stroke\n\ngrestore\n\n");
}

void PostScriptWriter::FillRect(const platform::Rect& rect, platform::ColorRef colour) {
    Write("\n" + PostScriptColorText(colour) + G10(rect.left) + " " + G10(rect.bottom) + " " +
          G10(static_cast<double>(rect.right) - rect.left) + " " + G10(static_cast<double>(rect.top) - rect.bottom) +
          " rectfill\n\n");
}

void PostScriptWriter::EraseRect(const platform::Rect& rect) {
    Write("\n1 1 1 setrgbcolor " + G10(rect.left) + " " + G10(rect.bottom) + " " +
          G10(static_cast<double>(rect.right) - rect.left) + " " + G10(static_cast<double>(rect.top) - rect.bottom) +
          " rectfill\n\n");
}

void PostScriptWriter::FillShape(const char* name, const char* fillOperator) {
    Write("gsave\n");
    if (!noFill) {
        if (hatch != -1) Write(std::string("Hatch setpattern\n") + name + " " + fillOperator + "\n");
        else Write(fillColour + name + " " + fillOperator + "\n");
    }
    if (!noPen) Write(penColour + penStyle + name + " stroke\n");
    Write("grestore\n\n");
}

void PostScriptWriter::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2) {
    const double r = (static_cast<double>(right) - left) / 2;
    const double cx = (static_cast<double>(left) + right) / 2, cy = (static_cast<double>(top) + bottom) / 2;
    // The radials' angles counter-clockwise with y upward, as radians.
    const double start = std::atan2(cy - y1, x1 - cx), end = std::atan2(cy - y2, x2 - cx);
    const double a1 = start * kRadiansToFlippedDegrees, a2 = end * kRadiansToFlippedDegrees;
    Write("\n/pie {newpath\n" + G10(cx) + " " + G10(cy) + " moveto\n" + G10(cx) + " " + G10(cy) + " " + G10(r) + " " +
          G10(a2) + " " + G10(a1) + " arc\nclosepath} def\n");
    FillShape("pie", "fill");
}

void PostScriptWriter::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The ellipse inscribed in the box: a unit circle scaled by the two
    // radii, the scale undone before the path is stroked so that the line
    // keeps the pen's width.
    const double rx = (static_cast<double>(right) - left) / 2, ry = (static_cast<double>(bottom) - top) / 2;
    const double cx = left + rx, cy = top + ry;
    if (rx == 0 || ry == 0) return;
    Write("/ellipse {newpath\nmatrix currentmatrix\n" + G10(cx) + " " + G10(cy) + " translate\n" + G10(rx) + " " + G10(ry) +
          " scale\n0 0 1 0 360 arc\nsetmatrix\nclosepath} def\n");
    FillShape("ellipse", "fill");
}

void PostScriptWriter::ClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Write(G10(left) + " " + G10(bottom) + " " + G10(static_cast<double>(right) - left) + " " +
          G10(static_cast<double>(top) - bottom) + " rectclip\n\n");
}

void PostScriptWriter::ResetClip() { Write("\ninitclip\n\n"); }

void PostScriptWriter::BeginTextTransform() {
    Write("\ngsave\n");
    Write("[1 0 0 -1 0 " + deviceHeightText + "] concat\n");
    Write(textColour);
}

void PostScriptWriter::ShowText(int32_t x, int32_t y, std::string_view text) {
    const std::string escaped = EscapePostScriptText(text);
    if (font.escapement == 0) {
        Write("/ty {" + deviceHeightText + " FontHeight sub " + Int(y) + " sub} def\n");
        Write(Int(x) + " ty moveto\n");
    } else {
        const int d = font.escapement / 10;
        const double a = d * 0.017453292519943295;
        Write("/TransX {FontHeight " + FormatG12(std::sin(a)) + " mul " + Int(x) + " add} def\n");
        Write("/TransY {FontHeight " + FormatG12(std::cos(a)) + " mul neg " + deviceHeightText + " add " + Int(y) +
              " sub} def\n");
        Write("TransX TransY translate\n");
        Write(FormatG12(d) + " rotate\n");
        Write("0 0 moveto\n");
    }
    Write("(" + escaped + ") show\n");
}

void PostScriptWriter::TextOut(int32_t x, int32_t y, std::string_view text) {
    BeginTextTransform();
    ShowText(x, y, text);
    GRestore();
}
