// Reading and writing the print options of section "Printers".
#include "ui/print/print_settings.h"

#include <strings.h>

#include <cstdlib>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "output/spool/spool_object.h"

namespace {

// The buffer starts zero-filled and is cut at its first zero character, so a key that puts nothing
// into it gives an empty string.
std::string Read(int key, int size = 512) {
    std::string buffer(static_cast<size_t>(size), '\0');
    GetProgramSettings().ReadString(kSectionPrinters, key, buffer.data(), size);
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void Write(int key, const std::string& text) { GetProgramSettings().WriteString(kSectionPrinters, key, text.c_str()); }

// Case is ignored but the whole text must match: "Page" equals "page", "page 1" does not.
bool Is(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

// The leading whole number of a text; false when no digit starts it.
bool LeadingNumber(const std::string& text, long* value) {
    // Blanks and tabs are skipped first. A text with nothing else returns false here and leaves
    // the value untouched.
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char* chars = text.c_str() + start;
    // Steps over one sign for the digit test only; strtol still starts at the sign, so "-5" gives
    // -5, while a lone "-" fails the test.
    const char* digits = chars + (*chars == '-' || *chars == '+');
    // Without this test strtol would return 0 for a word, which could not be told from a real 0.
    // Text after the digits is ignored: "80%" gives 80.
    if (*digits < '0' || *digits > '9') return false;
    *value = std::strtol(chars, nullptr, 10);
    return true;
}

// A percent key of at most 3 characters: a number is kept within 10 and
// 200, anything else leaves the value as it was.
void ReadPercent(int key, std::string& value) {
    // Size 4 leaves room for three characters and the terminating zero. "5" becomes "10", "250"
    // becomes "200", and an empty key keeps the percent already in the options.
    const std::string text = Read(key, 4);
    long n = 0;
    if (!LeadingNumber(text, &n)) return;
    if (n < 10) n = 10;
    if (n > 200) n = 200;
    value = std::to_string(n);
}

// Text without a leading number comes back as it is; otherwise the number is rewritten plainly.
// With limits 10 and 100, "85%" gives "85" and "150" gives "100".
std::string Clamped(const std::string& text, long low, long high) {
    long n = 0;
    if (!LeadingNumber(text, &n)) return text;
    if (n < low) n = low;
    if (n > high) n = high;
    return std::to_string(n);
}

// All three parts must agree exactly, case included, unlike the word comparisons of the settings.
bool SamePrinter(const PrinterEntry& a, const PrinterEntry& b) {
    return a.name == b.name && a.driver == b.driver && a.port == b.port;
}

}  // namespace

// One instance, built on the first call and shared by all callers, so a change made through the
// reference is seen everywhere.
PrintOptions& ThePrintOptions() {
    static PrintOptions options;
    return options;
}

// "80" gives 0.8, and a text without a number gives 1.0, meaning full size. No limits are applied
// here.
double PercentFactor(const std::string& text) {
    long n = 0;
    return LeadingNumber(text, &n) ? n / 100.0 : 1.0;
}

int LoadPrintSettings() {
    PrintOptions& options = ThePrintOptions();
    PrinterEntry named{Read(kKeyPrinter), Read(kKeyDriver), Read(kKeyPort)};
    bool installed = false;
    if (!Is(named.name, "none")) {
        // SamePrinter compares ports too, so for a PDF file printer its named port is passed on to
        // the listing.
        for (const PrinterEntry& entry : InstalledPrinters(IsPdfFilePrinter(named) ? named.port : std::string()))
            if (SamePrinter(entry, named)) installed = true;
    }
    // The replacement is written at once, so the settings and the options name the same printer.
    if (!installed) {
        named = DefaultPrinter();
        Write(kKeyPrinter, named.name);
        Write(kKeyDriver, named.driver);
        Write(kKeyPort, named.port);
    }
    options.printer = named;

    // Tests against "no" leave an option on when its key is empty or unknown; the tests against
    // "yes" further down leave it off.
    options.borderBox = !Is(Read(kKeyBorderBox), "no");
    options.spoolApplyMode = !Is(Read(kKeySpoolApplyMode), "no");
    options.textLandscape = Is(Read(kKeyTextOrientation), "landscape");
    options.graphLandscape = Is(Read(kKeyGraphOrientation), "landscape");
    const std::string scale = Read(kKeyGraphScale);
    // "fixed" and "none" both select the fixed mode, which is saved as "fixed". An empty or
    // unknown word falls through to page scaling.
    options.graphScaleMode = Is(scale, "fixed") || Is(scale, "none") ? kGraphScaleFixed
                             : Is(scale, "fixed-75%")                 ? kGraphScale75
                             : Is(scale, "fixed-120%")                ? kGraphScale120
                             : Is(scale, "custom")                    ? kGraphScaleCustom
                                                                      : kGraphScalePage;
    const std::string textScale = Read(kKeyTextScale), spoolScale = Read(kKeySpoolScale);
    options.textScaling = !(Is(textScale, "fixed") || Is(textScale, "none"));
    options.spoolScaling = !(Is(spoolScale, "fixed") || Is(spoolScale, "none"));
    const std::string position = Read(kKeyGraphPosition);
    // The numbers are indexes into the word tables of SavePrintSettings, so both sides must change
    // together. Unknown words give the centre.
    options.graphPosition = Is(position, "top") ? 0 : Is(position, "bottom") ? 2 : 1;
    ReadPercent(kKeyTextScalePercent, options.textScalePercent);
    ReadPercent(kKeyGraphScalePercent, options.graphScalePercent);
    ReadPercent(kKeySpoolScalePercent, options.spoolScalePercent);
    options.colorGraphs = Is(Read(kKeyColorGraph), "yes");
    options.spoolIncludeTitles = Is(Read(kKeySpoolIncludeTitles), "yes");
    options.spoolIncludeComments = Is(Read(kKeySpoolIncludeComments), "yes");
    const std::string justification = Read(kKeySpoolJustification);
    options.spoolJustification = Is(justification, "left") ? 0 : Is(justification, "mixed") ? 2 : 1;
    const std::string mode = Read(kKeySpoolPrintMode);
    options.spoolPrintMode = Is(mode, "continuous") ? 0 : Is(mode, "individual") ? 2 : 1;
    options.spoolChildProportional = Is(Read(kKeySpoolChildSize), "proportional");
    options.version = Is(Read(kKeyVersion), "yes");
    return 1;
}

// With a null printer, neither the printer keys nor the printer in the options change.
void SavePrintSettings(const PrinterEntry* printer) {
    PrintOptions& options = ThePrintOptions();
    if (printer) {
        options.printer = *printer;
        Write(kKeyPrinter, printer->name);
        Write(kKeyDriver, printer->driver);
        Write(kKeyPort, printer->port);
    }
    // The upper limit depends on the scale mode, which must therefore be set before saving: "150"
    // is stored as "100" for a page-scaled graph and stays "150" otherwise.
    options.graphScalePercent =
        Clamped(options.graphScalePercent, 10, options.graphScaleMode == kGraphScalePage ? 100 : 200);
    options.textScalePercent = Clamped(options.textScalePercent, 10, 200);
    auto yesNo = [](int on) { return std::string(on ? "yes" : "no"); };
    Write(kKeyBorderBox, yesNo(options.borderBox));
    Write(kKeySpoolApplyMode, yesNo(options.spoolApplyMode));
    Write(kKeyColorGraph, yesNo(options.colorGraphs));
    Write(kKeySpoolIncludeTitles, yesNo(options.spoolIncludeTitles));
    Write(kKeySpoolIncludeComments, yesNo(options.spoolIncludeComments));
    Write(kKeyVersion, yesNo(options.version));
    Write(kKeyTextOrientation, options.textLandscape ? "landscape" : "portrait");
    Write(kKeyGraphOrientation, options.graphLandscape ? "landscape" : "portrait");
    // The words stand in the order of GraphScaleCode, since the mode is the index. A mode outside
    // 0 to 4 is written as "page" instead of reading past the table.
    static const char* const kScaleWords[] = {"fixed-75%", "fixed", "fixed-120%", "custom", "page"};
    Write(kKeyGraphScale, kScaleWords[options.graphScaleMode >= 0 && options.graphScaleMode <= 4 ? options.graphScaleMode
                                                                                                  : kGraphScalePage]);
    Write(kKeyGraphScalePercent, options.graphScalePercent);
    Write(kKeyTextScalePercent, options.textScalePercent);
    Write(kKeySpoolScalePercent, options.spoolScalePercent);
    Write(kKeyTextScale, options.textScaling ? "page" : "fixed");
    Write(kKeySpoolScale, options.spoolScaling ? "page" : "fixed");
    static const char* const kPositions[] = {"top", "center", "bottom"};
    Write(kKeyGraphPosition, kPositions[options.graphPosition >= 0 && options.graphPosition <= 2 ? options.graphPosition : 1]);
    static const char* const kJustifications[] = {"left", "center", "mixed"};
    Write(kKeySpoolJustification,
          kJustifications[options.spoolJustification >= 0 && options.spoolJustification <= 2 ? options.spoolJustification : 1]);
    // "mixed" is index 1 here but index 2 among the justifications, so the two tables are not
    // interchangeable.
    static const char* const kModes[] = {"continuous", "mixed", "individual"};
    Write(kKeySpoolPrintMode, kModes[options.spoolPrintMode >= 0 && options.spoolPrintMode <= 2 ? options.spoolPrintMode : 1]);
    Write(kKeySpoolChildSize, options.spoolChildProportional ? "proportional" : "native");
}

// Works from the options in memory and reads no settings, so LoadPrintSettings has to come first.
// The values are copied; later changes need another call.
void ApplySpoolPrintOptions() {
    const PrintOptions& options = ThePrintOptions();
    SpoolPrintOptions& spool = TheSpoolPrintOptions();
    spool.printMode = options.spoolPrintMode >= 0 && options.spoolPrintMode <= 2 ? options.spoolPrintMode : 1;
    spool.applyToChildren = options.spoolApplyMode;
    spool.printTitles = options.spoolIncludeTitles;
    spool.printComments = options.spoolIncludeComments;
    spool.childSize = options.spoolChildProportional ? 1 : 0;
    spool.customSize = options.spoolScaling;
    // The spool takes a percent, not a factor: "80" becomes 0.8 and then 80, and a text without a
    // number gives 100.
    spool.percent = PercentFactor(options.spoolScalePercent) * 100;
}
