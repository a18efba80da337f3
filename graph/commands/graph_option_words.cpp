// The parsers of the option words of graph procedures and the element-style setters that store what they read.
#include "graph/commands/graph_option_words.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/option_lists.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "graph/graph.h"
#include "platform/text_engine.h"

namespace {

// Pairs a colour word with its packed value, in the layout that ParseGraphColor also builds from
// three channels.
struct NamedColour {
    const char* word;
    uint32_t value;
};
// Red is in the lowest byte, then green, then blue, which is why RED is 0x0000FF and BLUE is
// 0xFF0000. A new entry has to follow that order.
constexpr NamedColour kColourWords[] = {
    {"BLUE", 0xFF0000},   {"RED", 0x0000FF},    {"GREEN", 0x008000}, {"BLACK", 0x000000}, {"WHITE", 0xFFFFFF},
    {"PURPLE", 0x800080}, {"ORANGE", 0x007FFF}, {"YELLOW", 0x00FFFF}, {"GRAY", 0x808080}, {"LTGRAY", 0xC0C0C0},
};

// The position of a word is the symbol code stored in the element, and a typed number is that
// position plus one: "4" and "STAR" both give 3. Moving an entry changes the meaning of stored
// codes.
constexpr const char* kSymbolWords[] = {"CIRCLE",   "FILLEDCIRCLE", "TRANSCIRCLE", "STAR",          "DIAGCROSS",
                                        "CROSS",    "FILLEDSQUARE", "SQUARE",      "FILLEDTRIUP",   "TRIUP",
                                        "FILLEDTRIDOWN", "TRIDOWN", "OBSLABEL",    "DOTOBSLABEL",   "NONE"};
// Must stay the position of NONE in kSymbolWords; it is also the upper limit for typed numbers.
constexpr int kSymbolNone = 14;
constexpr const char* kSymbolSizeWords[] = {"X-SMALL", "SMALL", "MEDIUM", "LARGE", "X-LARGE", "2X-LARGE", "3X-LARGE", "4X-LARGE"};
// Runs parallel to kSymbolSizeWords, so that "XL" and "X-LARGE" both give 4. The two lists must be
// changed together.
constexpr const char* kSymbolSizeShort[] = {"XS", "S", "M", "L", "XL", "2XL", "3XL", "4XL"};
constexpr const char* kLinePatternWords[] = {"SOLID", "DASH1", "DASH2", "DASH3", "DASH4", "DASH5",
                                             "DASH6", "DASH7", "DASH8", "DASH9", "DASH10", "NONE"};
// Position of NONE in kLinePatternWords, reached by the word or by the number 12.
constexpr int kLinePatternNone = 11;
constexpr const char* kHatchWords[] = {"NONE", "DIAGCROSS", "HORIZONTAL", "FDIAGONAL", "VERTICAL", "CROSS", "BDIAGONAL"};
// The short forms repeat the order of the long ones, so the position modulo 4 is the axis: "B" is
// at 6 and gives 2, like BOTTOM.
constexpr const char* kAxisWords[] = {"LEFT", "RIGHT", "BOTTOM", "TOP", "L", "R", "B", "T"};
// Codes 14 to 17 hold a blank, which no word can match.
constexpr const char* kOptionWords[] = {
    "INBOX",      "INDENT",     "COLOR",      "STACK",       "LINEAUTO",    "LINESOLID",   "LINEPAT",  "BARLABELABOVE",
    "BARLABELINSIDE", "BARLABELNONE", "BARSPACE", "PIELABEL", "SIZE",        "LEGEND",      " ",        " ",
    " ",          " ",          "PAD",        "CONNECT",     "DISCONNECT",  "SEGMENT",     "OUTLINEBARS", "OUTLINEAREA",
    "OUTLINEBAND", "BARFADE",   "FRAMEAXES",  "FRAMEAXIS",   "BACKGROUND",  "FRAMEWIDTH",  "FRAMECOLOR", "INDENTH",
    "INDENTV",    "FILLCOLOR",  "BACKCOLOR",  "FILLFADE",    "BACKFADE",    "GRIDPAT",     "GRIDWIDTH",  "GRIDCOLOR",
    "GRIDL",      "GRIDR",      "GRIDV",      "GRIDT",       "GRIDB",       "DROP",
};

// The table size is deduced from the array, so a longer table needs no separate count. The
// comparison is exact, including letter case, and -1 means no match.
template <size_t N>
int IndexOf(const char* const (&words)[N], const char* word) {
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(words[i], word) == 0) return static_cast<int>(i);
    return -1;
}

// The integer value of a numeric text; false for other texts.
bool IntegerOf(const vstring& text, int* value) {
    // The text is checked first because strtod gives 0 for text that is no number. On false the
    // target is not written, so callers must not read it then.
    if (text.IsEmpty() || !IsNumericText(text.c_str())) return false;
    const double number = std::strtod(text.c_str(), nullptr);
    // Converting a double that does not fit an int is undefined, so large and non-finite values
    // are turned away first. Fractions are cut off: 2.7 gives 2.
    if (!std::isfinite(number) || std::abs(number) > 1e9) return false;
    *value = static_cast<int>(number);
    return true;
}

void Fail(int code, const vstring& detail) { SetErrorWithChars(code, "", detail.c_str()); }

// Up to three texts of "(a, b, c)".
void SplitList(const std::string& list, vstring* out) {
    // Text without an opening bracket is split as it stands, and a missing closing bracket lets
    // the list run to the end of the text. Pieces after the third are ignored.
    std::string inner = list;
    const size_t open = inner.find('('), close = inner.rfind(')');
    if (open != std::string::npos) inner = inner.substr(open + 1, close == std::string::npos || close < open ? std::string::npos : close - open - 1);
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t comma = inner.find(',', start);
        const std::string piece = start <= inner.size() ? inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start) : "";
        out[k] = vstring(piece.c_str()).Trimmed();
        if (comma == std::string::npos) {
            // The remaining outputs are emptied because ParseGraphColor passes in texts that
            // already hold its arguments. "(10, 20)" thus gives "10", "20" and an empty text, not
            // a leftover third argument.
            for (int rest = k + 1; rest < 3; ++rest) out[rest] = vstring();
            return;
        }
        start = comma + 1;
    }
}

bool IsBoxPlot(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) == 5; }

}  // namespace

// Accepts a colour word, an RGB list in the first argument, or three separate numbers. It reads
// three entries, so the array must hold at least that many. Failure returns 0, which is also the
// value of BLACK; ErrorPending tells the two apart.
uint32_t ParseGraphColor(const vstring* arguments) {
    for (const NamedColour& colour : kColourWords)
        if (arguments[0].EqualsChars(colour.word)) return colour.value;
    vstring parts[3] = {arguments[0], arguments[1], arguments[2]};
    const std::string first = arguments[0].c_str();
    const size_t rgb = first.find("RGB");
    if (rgb != std::string::npos) SplitList(first.substr(rgb + 3), parts);
    int channels[3];
    for (int k = 0; k < 3; ++k) {
        // Each channel must be 0 to 255. An empty part is not a number, so a list with too few
        // values ends here as an error.
        if (!IntegerOf(parts[k], &channels[k]) || channels[k] < 0 || channels[k] > 255) {
            Fail(kErrorIllegalColour, parts[k]);
            return 0;
        }
    }
    // RGB(255,127,0) gives 255 + 256 * 127 = 32767, or 0x007FFF, the value listed for ORANGE.
    return static_cast<uint32_t>(channels[0] + 256 * channels[1] + 65536 * channels[2]);
}

// Takes a pattern word or a number from 1 to 12, where "2" gives code 1 like DASH1. On failure it
// returns 0, the code of SOLID, and does not write the none result, so callers set that
// beforehand.
int ParseLinePattern(const vstring& word, int* none) {
    int code = IndexOf(kLinePatternWords, word.c_str());
    int number;
    if (code < 0 && IntegerOf(word, &number) && number >= 1 && number <= 12) code = number - 1;
    if (code < 0) {
        Fail(kErrorIllegalLinePattern, word);
        return 0;
    }
    *none = code == kLinePatternNone ? 1 : 0;
    return code;
}

// The error check comes before any store, so a bad colour leaves the element as it was. A nonzero
// fill selects the fill colour rather than the line colour.
void GrAttributes::SetElementColorFromText(int n, const vstring* arguments, int fill) {
    const uint32_t colour = ParseGraphColor(arguments);
    if (ErrorPending()) return;
    if (IsBoxPlot(*this)) {
        // Box plots keep their colours in an array of their own, where n is the index; an n
        // outside it is ignored without an error.
        if (n >= 0 && n < static_cast<int>(boxPlotColors.size())) boxPlotColors[static_cast<size_t>(n)] = colour;
        return;
    }
    GraphElementStyle* style = GetElement(n, 1);
    if (!style) return;
    if (fill) style->fillColor = colour;
    else style->color = colour;
}

// Accepts a symbol word or a number from 1 to 15. Text "0" becomes code -1 and fails, and "15"
// means the same as NONE.
void GrAttributes::SetElementSymbolFromText(int n, const vstring& word) {
    int code = IndexOf(kSymbolWords, word.c_str());
    int number;
    if (code < 0 && IntegerOf(word, &number)) code = number - 1;
    if (code < 0 || code > kSymbolNone) {
        Fail(kErrorIllegalGraphSymbol, word);
        return;
    }
    GraphElementStyle* style = GetElement(n, 1);
    if (!style) return;
    // Bit 0x80 hides the symbols while the low bits keep the last one chosen. Hiding symbols
    // clears the same bit of the line pattern, so this setter does not leave both hidden.
    if (code == kSymbolNone) {
        // No symbols: the line shows.
        style->symbol |= 0x80;
        style->linePattern &= 0x7F;
    } else {
        // Codes here are at most 13, so the plain store also clears the hiding bit and shows the
        // symbols again.
        style->symbol = static_cast<uint8_t>(code);
    }
}

// Tries the long words, then the short ones, then a number from 1 to 8: "LARGE", "L" and "4" all
// give 3.
void GrAttributes::SetElementSymbolSizeFromText(int n, const vstring& word) {
    int code = IndexOf(kSymbolSizeWords, word.c_str());
    if (code < 0) code = IndexOf(kSymbolSizeShort, word.c_str());
    int number;
    if (code < 0 && IntegerOf(word, &number) && number >= 1 && number <= 8) code = number - 1;
    if (code < 0) {
        Fail(kErrorIllegalGraphSymbol, word);
        return;
    }
    // In a box plot the size is kept in element 0 whatever n says.
    GraphElementStyle* style = GetElement(IsBoxPlot(*this) ? 0 : n, 1);
    if (!style) return;
    style->symbolSize = static_cast<uint8_t>(code);
    // Choosing a size brings hidden symbols back and keeps the symbol code in the low bits.
    style->symbol &= 0x7F;
}

// The counterpart of SetElementSymbolFromText: hiding the line shows the symbols, and a real
// pattern, at most code 10, clears the line's hiding bit by plain assignment.
void GrAttributes::SetElementLinePatternFromText(int n, const vstring& word) {
    int none = 0;
    const int code = ParseLinePattern(word, &none);
    if (ErrorPending()) return;
    GraphElementStyle* style = GetElement(n, 1);
    if (!style) return;
    if (none) {
        // No line: the symbols show.
        style->linePattern |= 0x80;
        style->symbol &= 0x7F;
    } else {
        style->linePattern = static_cast<uint8_t>(code);
    }
}

// Takes a hatch word or a number from 1 to 7; "3" gives 2, the code of HORIZONTAL. Other texts
// raise an error and leave the hatch unchanged.
void GrAttributes::SetElementHatchFromText(int n, const vstring& word) {
    int code = IndexOf(kHatchWords, word.c_str());
    int number;
    if (code < 0 && IntegerOf(word, &number) && number >= 1 && number <= 7) code = number - 1;
    if (code < 0) {
        Fail(kErrorIllegalGraphHatch, word);
        return;
    }
    if (GraphElementStyle* style = GetElement(n, 1)) style->fillHatch = static_cast<uint8_t>(code);
}

void GrAttributes::SetElementAxisFromText(int n, const vstring& word) {
    const int code = IndexOf(kAxisWords, word.c_str());
    if (code < 0) {
        Fail(kErrorIllegalGraphAxis, word);
        return;
    }
    const auto axis = static_cast<uint8_t>(code % 4);
    const uint32_t type = Pair(0).type;
    // For graph types that pass one of these tests the axis is set on all elements and n plays no
    // part. For the others just element n changes.
    const bool everyElement = (type & 0xF0) == 0x60 || (type & 0xF0) == 0x80 || ((type >> 20) & 0xFF) == 3 ||
                              ((type & 0x2000) && !(type & 0x1));
    if (!everyElement) {
        if (GraphElementStyle* style = GetElement(n, 1)) style->requestedAxis = axis;
        return;
    }
    for (int k = 0; k < ElementCount(); ++k) GetElement(k, 0)->requestedAxis = axis;
}

// The low four bits of the shared byte hold the unit and the high four the decimals. "M" turns
// 0x32 into 0x33. An unknown unit is ignored without an error.
void ParseAxisUnits(GraphAxisAttributes* axis, const vstring& word) {
    static constexpr const char* kUnits[] = {"N", "P", "K", "M", "B", "G"};
    const int code = IndexOf(kUnits, word.c_str());
    if (code < 0) return;
    axis->unitsAndDecimals = static_cast<uint8_t>((axis->unitsAndDecimals & 0xF0) | code);
}

void ParseAxisLabelAngle(GraphAxisAttributes* axis, const vstring& word) {
    int degrees;
    if (IntegerOf(word, &degrees) && degrees >= -90 && degrees <= 90) {
        // Angles are kept in steps of 15 degrees: 90 gives 1, 0 gives 7 and -90 gives 13, which
        // leaves 0 free for AUTO. Integer division drops the remainder, so 50 gives 3, the same as
        // 60.
        axis->labelAngle = axis->effectiveAngle = static_cast<uint8_t>((105 - degrees) / 15);
        return;
    }
    if (word.EqualsChars("AUTO") || word.EqualsChars("A")) {
        axis->labelAngle = 0;
        return;
    }
    Fail(kErrorBadArgumentIn, word);
}

// Reads up to 20 entries and stops at the first empty one. Unknown keys are passed over, and DEC,
// PREFIX and SUFFIX take effect only with an equals sign.
void ParseAxisNumberFormat(GraphAxisAttributes* axis, const vstring* options, int count) {
    for (int i = 0; i < count && i < 20; ++i) {
        std::string option = options[i].c_str();
        if (option.empty()) break;
        bool on = true;
        if (option[0] == '+' || option[0] == '-') {
            on = option[0] != '-';
            option.erase(0, 1);
        }
        const size_t equals = option.find('=');
        vstring key(option.substr(0, equals).c_str());
        key.Trim();
        vstring value(equals == std::string::npos ? "" : option.substr(equals + 1).c_str());
        value.Trim();
        // Trimming comes before the quotes are removed, so blanks inside quotes survive as a
        // prefix or suffix.
        value.Unquote();
        const auto setBit = [&](uint8_t bit, bool set) { axis->flags = static_cast<uint8_t>(set ? axis->flags | bit : axis->flags & ~bit); };
        if (key.EqualsChars("COMMADEC")) {
            setBit(0x10, on);
        } else if (key.EqualsChars("KSEP")) {
            // The bit is inverted: 0x20 set means no thousands separator, so "-KSEP" sets it.
            setBit(0x20, !on);
        } else if (key.EqualsChars("LEADZERO")) {
            setBit(0x40, on);
        } else if (key.EqualsChars("DEC") && equals != std::string::npos) {
            int decimals;
            if (value.Length() >= 2 && value.c_str()[1] == 'A') axis->unitsAndDecimals &= 0x0F;
            else if (IntegerOf(value, &decimals) && decimals >= 0 && decimals <= 9)
                axis->unitsAndDecimals = static_cast<uint8_t>((axis->unitsAndDecimals & 0x0F) | ((decimals + 1) << 4));
        } else if (key.EqualsChars("PREFIX") && equals != std::string::npos) {
            // One character is kept, and an empty value stores 0.
            axis->prefix = value.IsEmpty() ? 0 : value.c_str()[0];
        } else if (key.EqualsChars("SUFFIX") && equals != std::string::npos) {
            axis->suffix = value.IsEmpty() ? 0 : value.c_str()[0];
        }
    }
}

// Starts from the font's present settings, so whatever the options do not mention stays. The font
// is written once at the end, which leaves it unchanged on failure. Returns 1 when at least one
// option was understood, 0 otherwise.
int ParseFontOptions(Graph* graph, const vstring* options, int count, GraphFont* font) {
    (void)graph;
    LogFontRecord logFont;
    font->ToLogFont(&logFont);
    bool recognised = false;
    int used = 0;
    // The count of leading entries that are not empty is kept in used, because the letter options
    // below are looked up in that same stretch.
    for (; used < count && used < 20 && !options[used].IsEmpty(); ++used) {
        std::string option = options[used].c_str();
        const size_t pt = option.find("PT");
        std::string size = pt == std::string::npos ? option : option.substr(0, pt);
        if (!size.empty() && IsNumericText(size.c_str())) {
            // Part points are dropped, so "10.5PT" gives 10 and a height of -1000. A size of 0 or
            // less is not counted as recognised.
            const double points = std::trunc(std::strtod(size.c_str(), nullptr));
            if (points > 0) {
                // Graph font heights are character heights in 1/7200 inch.
                logFont.height = -static_cast<int32_t>(points * 100);
                recognised = true;
            }
            continue;
        }
        vstring face(option.c_str());
        face.Unquote();
        // Fewer than 32 characters leaves room for the closing zero in the face name field. A name
        // that is not an installed face may still be one of the letter options, so no error is
        // raised yet.
        if (!face.IsEmpty() && face.Length() < 32 && platform::FontFaceExists(face.c_str())) {
            std::memset(logFont.faceName, 0, sizeof logFont.faceName);
            std::memcpy(logFont.faceName, face.c_str(), static_cast<size_t>(face.Length()));
            recognised = true;
        }
    }
    const int bold = GetSignedLetterOption('B', options, used);
    const int italic = GetSignedLetterOption('I', options, used);
    const int underline = GetSignedLetterOption('U', options, used);
    const int strike = GetSignedLetterOption('S', options, used);
    // 700 and 400 are the usual bold and normal weights. An absent letter gives 0 and leaves the
    // weight alone.
    if (bold) logFont.weight = bold > 0 ? 700 : 400;
    if (italic) logFont.italic = italic > 0;
    if (underline) logFont.underline = underline > 0;
    if (strike) logFont.strikeOut = strike > 0;
    // One understood option is enough to avoid the error; unknown ones beside it are ignored.
    if (!recognised && !bold && !italic && !underline && !strike) {
        Fail(kErrorInvalidFontOption, count > 0 ? options[0] : vstring());
        return 0;
    }
    font->SetFromLogFont(logFont);
    return 1;
}

// The result is the word's position in kOptionWords, and ExecuteOptionProc compares it with fixed
// numbers such as 12 for SIZE and 25 for BARFADE. Entries must therefore keep their places. Null,
// empty and unknown words give -1.
int GraphOptionCode(const char* word) {
    // The blank entries hold their codes' places; no word reaches them.
    if (!word || !*word || std::strcmp(word, " ") == 0) return -1;
    return IndexOf(kOptionWords, word);
}
