// The display's answers to the tables' measuring questions: text widths on
// the screen device, the table font's average character width and the
// table font of the settings.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "output/output_front_end_access.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/shell_utilities.h"
#include "ui/shell/ui_startup.h"

namespace {

// The measuring functions below get the tables' LogFont but the screen device wants a UiFont, so
// all nine fields are carried over; a field dropped here would make the measured font differ from
// the one asked for.
FontDescription ToDescription(const LogFont& font) {
    FontDescription description;
    description.faceName = font.faceName;
    description.height = font.height;
    description.width = font.width;
    description.weight = font.weight;
    description.italic = font.italic;
    description.underline = font.underline;
    description.strikeOut = font.strikeOut;
    description.charSet = font.charSet;
    description.pitchAndFamily = font.pitchAndFamily;
    return description;
}

LogFont FromDescription(const FontDescription& description) {
    LogFont font;
    // strncpy writes no terminator when the name fills the array, so the last byte is set to zero
    // by hand; a longer face name is cut to fit.
    std::strncpy(font.faceName, description.faceName.c_str(), sizeof font.faceName - 1);
    font.faceName[sizeof font.faceName - 1] = '\0';
    font.height = description.height;
    font.width = description.width;
    font.weight = description.weight;
    font.italic = static_cast<uint8_t>(description.italic);
    font.underline = static_cast<uint8_t>(description.underline);
    font.strikeOut = static_cast<uint8_t>(description.strikeOut);
    font.charSet = static_cast<uint8_t>(description.charSet);
    font.pitchAndFamily = static_cast<uint8_t>(description.pitchAndFamily);
    return font;
}

int AverageCharWidth() {
    int lineHeight = 0;
    int charWidth = 0;
    // The last two metrics are not wanted and are passed as null.
    MeasureFontMetrics(SettingTableFont(), &lineHeight, &charWidth, nullptr, nullptr);
    return charWidth;
}

int TextWidth(const LogFont& font, int pixelHeight, const char* text, int n) {
    UiFont made;
    made.description = ToDescription(font);
    // The pixel height travels beside the description, whose own height stays the one given in the
    // LogFont.
    made.pixelHeight = pixelHeight;
    return ScreenMetrics().TextWidth(made, text, n);
}

int FontLineHeight(const LogFont& font, int pixelHeight) {
    UiFont made;
    made.description = ToDescription(font);
    made.pixelHeight = pixelHeight;
    const FontTextMetrics metrics = ScreenMetrics().MeasureFont(made);
    // The distance from one line to the next: the height of the characters plus the gap the font
    // asks for between lines.
    return metrics.height + metrics.externalLeading;
}

void MeasureFontAtScale(const LogFont& font, double scale, int* lineHeight, int* charWidth) {
    const DeviceMetrics& metrics = ScreenMetrics();
    UiFont made;
    made.description = ToDescription(font);
    // -(pixels per inch x points x scale / 72), rounded as the window system
    // rounds its MulDiv.
    const double pixels = metrics.LogicalPixelsPerInch() * font.height * scale / 72.0;
    // A negative height asks for the height of the characters rather than of the whole cell. At 96
    // pixels per inch, a font of 10 points at scale 1 gives 13.33 and so -13; at scale 1.5 it
    // gives -20.
    made.pixelHeight = -static_cast<int>(std::lround(pixels));
    const FontTextMetrics text = metrics.MeasureFont(made);
    // Multiplied before the integer division to keep precision: a sample 60 pixels wide gives 120
    // / 17 = 7.
    const int coefficientWidth = metrics.TextWidth(made, "Coefficien", 10) * 2 / 17;
    // The mean digit width rounded up, so that ten digits fit in ten such widths: 60 pixels give
    // 6, and 61 give 7. The wider of the two estimates is answered.
    const int digitWidth = (metrics.TextWidth(made, "0123456789", 10) + 9) / 10;
    *lineHeight = text.height + text.externalLeading;
    *charWidth = std::max(coefficientWidth, digitWidth);
}

int PixelsPerInch() { return ScreenMetrics().LogicalPixelsPerInch(); }

LogFont DefaultFont() { return FromDescription(SettingTableFont()); }

}  // namespace

// Sets just the tables' fields and leaves the others alone, because RegisterOutputFrontEnd fills
// one record from several such functions. It must run before that record is registered.
void FillTableMeasureServices(OutputFrontEndAccess& access) {
    access.AverageCharWidth = AverageCharWidth;
    access.TextWidth = TextWidth;
    access.PixelsPerInch = PixelsPerInch;
    access.FontLineHeight = FontLineHeight;
    access.MeasureFontAtScale = MeasureFontAtScale;
    access.DefaultFont = DefaultFont;
    access.FrozenTablesEditable = [] { return false; };
}
