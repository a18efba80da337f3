// The SETELEM, SETBPELEM, LEGEND, NAME, BPLABEL and TYPE procedures of a graph and its type-change keywords.
#include <algorithm>
#include <cmath>
#include <string>

#include "command/option_lists.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/commands/graph_option_words.h"
#include "graph/commands/graph_proc_words.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// Raises the error with an empty first text and `detail` as the second. It doesn't stop the
// command by itself: callers must return, break, or test ErrorPending() before they go on.
void Fail(int code, const std::string& detail) { SetErrorWithChars(code, "", detail.c_str()); }

// The special kind sits in bits 20-27 of the first pair's type, and 5 there means a box plot. A
// flag above the field doesn't count: 0x20020001 >> 20 is 0x200, and masking with 0xFF leaves 0.
bool IsBoxPlotSet(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) == 5; }
bool HasSpecialKind(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) != 0; }

// The box-plot part a word names (0 box ... 6 staples), -1 for none.
int BoxPartOfWord(const std::string& word) {
    // A row's position is the part number that the setters below index with, so the order can't
    // change without changing the layout of boxPlotBytes and boxPlotColors.
    static const char* const kParts[][2] = {{"BOX", "B"},  {"MEDIAN", "MED"}, {"MEAN", "M"},    {"NEAR", "N"},
                                            {"FAR", "F"}, {"WHISKERS", "W"}, {"STAPLES", "S"}};
    for (int k = 0; k < 7; ++k)
        if (word == kParts[k][0] || word == kParts[k][1]) return k;
    return -1;
}

// The attribute element of a box part: the whiskers and staples are drawn with the box.
int BoxElementOfPart(int part) { return part >= 0 && part < 5 ? part : 0; }

// The element words of SETELEM in table order, long and short forms.
int ElementWordIndex(const std::string& name) {
    // The positions are the case numbers of ExecuteSetElemProc, whose tests for refused words and
    // missing arguments compare them too. A new word belongs at the end, with the loop bound
    // raised to match.
    static const char* const kWords[][2] = {
        {"LINECOLOR", "LCOLOR"},  {"LINEWIDTH", "LWIDTH"}, {"LINEPATTERN", "LPAT"}, {"SYMBOL", "SYM"},
        {"SYMBOLSIZE", "SYMSIZE"}, {"SCALE", "AXIS"},       {"PRESET", ""},          {"DEFAULT", ""},
        {"FILLCOLOR", "FCOLOR"},   {"FILLGRAY", "GRAY"},    {"FILLHATCH", "HATCH"},  {"LEGEND", "LEG"}};
    // PRESET and DEFAULT have an empty short form. The test of its first character keeps an empty
    // name from matching them.
    for (int k = 0; k < 12; ++k)
        if (name == kWords[k][0] || (kWords[k][1][0] && name == kWords[k][1])) return k;
    return -1;
}

// The pair of a type-change code (code minus 200) with its options.
GraphTypePair TypeOfCode(int code, const OptionList& options) {
    const vstring* list = options.items;
    const int count = options.count;
    // Presence alone matters here. Where a case tests both L and S, L is tested first and wins.
    auto has = [&](const char* name) { return IsOptionInList(name, list, count) != 0; };
    uint32_t type = 0;
    // The base type gains 0x1000 for L and 0x2000 for S, so code 31 gives 0x20 plain, 0x1020 with
    // L and 0x2020 with S. Letters that a case doesn't test are ignored without an error.
    switch (code) {
    case 30: type = has("S") ? 0x2010 : 0x10; break;
    case 31: type = has("L") ? 0x1020 : has("S") ? 0x2020 : 0x20; break;
    case 32: type = has("B") ? 0x20020001 : 0x20001; break;
    case 33: type = has("B") ? 0x20000001 : 0x1; break;
    case 34: type = has("L") ? 0x1040 : 0x40; break;
    case 35: type = has("L") ? 0x1030 : has("S") ? 0x2030 : 0x30; break;
    case 36: type = has("B") ? 0x20000001 : 0x10001; break;
    case 37: type = has("S") ? 0x2050 : 0x50; break;
    case 38: type = 0x80; break;
    case 39: type = 0x3; break;
    case 48: type = 0x60; break;
    case 49: type = 0x20020001; break;
    case 50: type = 0x20000001; break;
    // The all-ones type marks an unknown code. SetTypeByCode tests for it before anything is
    // stored.
    default: return GraphTypePair{0xFFFFFFFFu, 0};
    }
    return GraphTypePair{type, 0};
}

}  // namespace

// --- box-plot parts -------------------------------------------------------------------

void GrAttributes::SetBoxPlotElementColor(int part, uint32_t colour) {
    // Parts 5 and 6 share colour entry 0, so colouring the whiskers recolours the box as well.
    boxPlotColors[static_cast<size_t>(BoxElementOfPart(part))] = colour;
}

void GrAttributes::SetBoxPlotElementStyle(int part, int code) {
    // Bytes 5-9 hold one style for each part 0-4: the low seven bits are the line pattern or
    // symbol, and the top bit hides the part. Only the low bits are replaced, so restyling a
    // hidden part doesn't bring it back. With 0x83 stored, code 5 gives 0x85.
    uint8_t& style = boxPlotBytes[static_cast<size_t>(5 + BoxElementOfPart(part))];
    style = static_cast<uint8_t>((style & 0x80) | (code & 0x7F));
}

void GrAttributes::SetBoxPlotPartShown(int part, int shown) {
    // Parts 1-4 are hidden by the top bit of their own style byte, which leaves the pattern or
    // symbol intact for when they are shown again. Part 0 matches neither branch, so a request to
    // hide the box changes nothing.
    if (part >= 1 && part <= 4) {
        uint8_t& style = boxPlotBytes[static_cast<size_t>(5 + part)];
        style = static_cast<uint8_t>(shown ? style & ~0x80 : style | 0x80);
    } else if (part == 5 || part == 6) {
        // Whiskers and staples have no style byte of their own, so their switches are bits 0x10
        // and 0x20 of byte 13. As with the other parts, a set bit means hidden and zero means
        // shown.
        const unsigned bit = part == 5 ? 0x10 : 0x20;
        uint8_t& flags = boxPlotBytes[13];
        flags = static_cast<uint8_t>(shown ? flags & ~bit : flags | bit);
    }
}

void GrAttributes::SetBoxPlotPartWidth(int part, int code) {
    // Bytes 0-4 hold the width codes of the parts. A code outside 0-23 is dropped without an error
    // and the old width stays.
    if (code >= 0 && code < 24) boxPlotBytes[static_cast<size_t>(BoxElementOfPart(part))] = static_cast<uint8_t>(code);
}

// --- SETELEM ----------------------------------------------------------------------------

void Graph::SetElementName(int n, const char* text) {
    // `n` counts from 0. A number outside the graph's elements is ignored without an error, and a
    // null text clears the name.
    if (n < 0 || n >= seriesTotal) return;
    if (GraphElementStyle* style = attributes->GetElement(n, 1)) style->name = text ? text : "";
}

std::string GraphElementStyle::NameFromCommand(const vstring& typedArguments) {
    // Returns the argument of the first LEGEND or LEG word, or an empty name when there is none.
    // It reads `typedArguments` rather than the word's other argument fields.
    ProcWordReader reader(typedArguments, 3);
    ProcWord word;
    while (reader.Next(&word))
        if (word.name == "LEGEND" || word.name == "LEG") {
            vstring name(word.typedArguments[0]);
            // Trimming comes first so that blanks outside the quotes don't keep them from being at
            // the ends. Blanks inside the quotes stay part of the name.
            name.Trim();
            name.Dequote();
            return name.c_str();
        }
    return "";
}

void Graph::ExecuteSetElemProc(const vstring& arguments, const OptionList& options) {
    Relayout();
    // A true result means the command has been run through RunOnLeaves, so nothing below may apply
    // it again to this graph.
    if (RunOnLeaves(this, &Graph::ExecuteSetElemProc, arguments, options)) return;
    const bool box = IsBoxPlotSet(*attributes);
    int n = 0;
    const vstring element = options.count > 0 ? options.items[0] : vstring();
    // Without an element option the words apply to element 0, or to the box of a box plot.
    if (!element.IsEmpty()) {
        const double number = NumberOfText(element);
        if (!IsNA(number)) {
            // Box plots take a part word, not a number; other graphs take a number, not a word.
            if (box) return Fail(kErrorIllegalElementParameter, element.c_str());
            // Typed numbers count from 1, so 3 becomes index 2, while 0 and negative numbers fall
            // back to the first element. A number past the last element ends the command quietly,
            // before any word is read.
            n = std::max(ClampToInt32(number) - 1, 0);
            if (n >= seriesTotal) return;
        } else {
            const int part = box ? BoxPartOfWord(element.c_str()) : -1;
            // Whiskers and staples are known words, but they have no attributes apart from the
            // box's, so they get an error of their own.
            if (part == 5 || part == 6) return Fail(kErrorWhiskerCustomization, "");
            if (part < 0) return Fail(kErrorIllegalElementParameter, element.c_str());
            n = part;
        }
    }
    ProcWordReader reader(arguments, 3);
    ProcWord word;
    // The last number read is kept from word to word, for PRESET, DEFAULT and FILLGRAY to use when
    // their own argument supplies none.
    bool haveNumber = false;
    int lastNumber = 0;
    // Words take effect as they are read. When a later one fails, the earlier changes stay, and
    // the notification after the loop still goes out.
    while (!ErrorPending() && reader.Next(&word)) {
        const int index = ElementWordIndex(word.name);
        // A box plot refuses the fill and legend words (8 and up), a line pattern for the mean and
        // outlier parts 2-4, and a symbol for parts other than those. This matters because pattern
        // and symbol share the same seven bits of the style byte.
        const bool boxRefused = box && (index >= 8 || (index == 2 && n >= 2 && n <= 4) ||
                                        (index == 3 && (n < 2 || n > 4)));
        if (index < 0 || boxRefused) {
            Fail(kErrorInvalidGraphOption, word.word);
            break;
        }
        const vstring first = word.Argument(0);
        // On a box plot PRESET and DEFAULT may stand without an argument and use the number before
        // them: in "LWIDTH(2) PRESET" the preset is 2. On other graphs only LEGEND may be empty,
        // which clears the name.
        const bool missing = first.IsEmpty() && (box ? index <= 5 : index != 11);
        if (missing) {
            Fail(kErrorIllegalElementParameter, word.word);
            break;
        }
        const double number = NumberOfText(first);
        if (!IsNA(number)) {
            haveNumber = true;
            lastNumber = ClampToInt32(number);
        }
        const int k = lastNumber;
        switch (index) {
        case 0:
            if (box) {
                // The colour is stored only after the error check, so a bad colour text leaves the
                // part as it was.
                const uint32_t colour = ParseGraphColor(word.arguments.data());
                if (!ErrorPending()) attributes->SetBoxPlotElementColor(n, colour);
            } else {
                attributes->SetElementColorFromText(n, word.arguments.data(), 0);
            }
            break;
        case 1:
            // Text that is no number, zero and negative widths are passed over without an error.
            if (!IsNA(number) && number > 0) {
                const int code = GetLineWidthCode(number);
                if (box) attributes->SetBoxPlotPartWidth(n, code);
                else if (GraphElementStyle* style = attributes->GetElement(n, 1)) style->SetLineWidth(code);
            }
            break;
        case 2:
            if (box) {
                int none = 0;
                const int code = ParseLinePattern(first, &none);
                // When the parser reports no pattern through `none`, code 0 is stored whatever it
                // returned.
                if (!ErrorPending()) attributes->SetBoxPlotElementStyle(n, none ? 0 : code);
            } else {
                attributes->SetElementLinePatternFromText(n, first);
            }
            break;
        case 3:
            if (box) {
                // The symbol word is read as an element's would be, then kept by the part.
                GrAttributes scratch;
                // Using element 0 of a temporary set lets box plots accept the same symbol texts
                // as other graphs. Only the low seven bits are taken, because the top bit of the
                // part's byte means hidden.
                scratch.SetElementSymbolFromText(0, first);
                if (!ErrorPending()) attributes->SetBoxPlotElementStyle(n, scratch.GetElement(0, 1)->symbol & 0x7F);
            } else {
                attributes->SetElementSymbolFromText(n, first);
            }
            break;
        case 4:
            if (box) {
                GrAttributes scratch;
                scratch.SetElementSymbolSizeFromText(0, first);
                // Symbol sizes exist only for parts 2-4, in bytes 10-12: the mean (2) goes to byte
                // 10. For the box and the median the word is accepted but has no effect.
                if (!ErrorPending() && n >= 2 && n <= 4)
                    attributes->boxPlotBytes[static_cast<size_t>(8 + n)] = scratch.GetElement(0, 1)->symbolSize;
            } else {
                attributes->SetElementSymbolSizeFromText(n, first);
            }
            break;
        // A box plot has one axis assignment for all its parts, kept on element 0.
        case 5: attributes->SetElementAxisFromText(box ? 0 : n, first); break;
        case 6:
            if (!haveNumber || k < 1) break;
            // Preset numbers start at 1 and wrap after 13 colours, so 14 gives entry 0 again.
            // Numbers below 1 were turned away above, which keeps the remainder from being
            // negative.
            if (box) attributes->SetBoxPlotElementColor(0, Palette13((k - 1) % 13));
            else {
                SetElementPresetStyle(n, k - 1);
                SetElementPresetFill(n, k - 1);
            }
            break;
        case 7:
            if (!haveNumber || k < 1) break;
            if (box) {
                attributes->SetBoxPlotElementColor(0, GlobalGraphDefaults().GetElementColor((k - 1) % 30));
            } else if (GraphElementStyle* style = attributes->GetElement(n, 1)) {
                // Copies the style of the global default element; the numbers wrap after 30, so 31
                // takes the first one again.
                style->CopyAll(*GlobalGraphDefaults().GetElement((k - 1) % 30, 1), 0);
            }
            break;
        case 8: attributes->SetElementColorFromText(n, word.arguments.data(), 1); break;
        case 9:
            // Grey levels are typed 1-16 and stored as 0-15; numbers outside that range leave the
            // fill unchanged.
            if (haveNumber && k - 1 >= 0 && k - 1 < 16)
                if (GraphElementStyle* style = attributes->GetElement(n, 1)) style->fillGray = static_cast<uint8_t>(k - 1);
            break;
        case 10: attributes->SetElementHatchFromText(n, first); break;
        case 11:
            if (GraphElementStyle* style = attributes->GetElement(n, 1))
                style->name = GraphElementStyle::NameFromCommand(arguments);
            break;
        default: break;
        }
    }
    NotifyChanged(0);
}

// --- SETBPELEM ----------------------------------------------------------------------

void Graph::ExecuteSetBPElemProc(const vstring& arguments, const OptionList& options) {
    Relayout();
    if (RunOnLeaves(this, &Graph::ExecuteSetBPElemProc, arguments, options)) return;
    ProcWordReader reader(arguments, 3);
    ProcWord word;
    while (!ErrorPending() && reader.Next(&word)) {
        const int part = BoxPartOfWord(word.name);
        const bool width = word.name == "WIDTH" || word.name == "WID";
        const bool confidence = word.name == "CI";
        if (part < 0 && !width && !confidence) {
            Fail(kErrorInvalidGraphOption, word.word);
            break;
        }
        // WIDTH and CI concern the whole box plot and need a value; the part words below are only
        // switched on or off.
        if (width || confidence) {
            const vstring value = word.Argument(0);
            if (value.IsEmpty()) {
                Fail(kErrorIllegalElementParameter, word.word);
                break;
            }
            if (width) SetBoxWidthMode(attributes, value.c_str());
            else SetBoxConfidenceStyle(attributes, value.c_str());
            continue;
        }
        // Switching the box on is accepted and does nothing. Switching it off raises an error,
        // which ends the loop at its next test.
        if (part == 0) {
            // The box itself cannot be hidden.
            if (!word.on) Fail(kErrorInvalidGraphOption, "");
            continue;
        }
        // Only visibility changes here; colours, patterns and symbols set by SETELEM are kept
        // while a part is hidden.
        attributes->SetBoxPlotPartShown(part, word.on ? 1 : 0);
    }
    NotifyChanged(0);
}

// --- LEGEND ----------------------------------------------------------------------------

namespace {

// A legend coordinate: the first seven characters of a text as a number,
// in hundredths of an inch (floor), held within the field; NA for a text
// that is no number or is 0.
double LegendCoordinate(const vstring& text) {
    // Works on a copy because Truncate changes the text in place. "1.2345678" is cut to "1.23456".
    vstring head(text);
    head.Truncate(std::min(head.Length(), 7));
    const double inches = NumberOfText(head);
    if (IsNA(inches) || inches == 0) return NA;
    // Rounds down, also below zero: 1.239 gives 123 and -0.255 gives -26. The limits are those of
    // int16_t, the type callers cast to, so 400 inches is held at 32767 instead of wrapping.
    return std::clamp(std::floor(inches * 100), -32768.0, 32767.0);
}

}  // namespace

void Graph::ExecuteLegendProc(const vstring& arguments, const OptionList& options) {
    Relayout();
    if (RunOnLeaves(this, &Graph::ExecuteLegendProc, arguments, options)) return;
    GrAttributes& set = *attributes;
    const vstring* list = options.items;
    const int count = options.count;
    // The options are handled before the words of the command, so where both set the same thing
    // the words win.
    if (count > 0 && !list[0].IsEmpty()) {
        if (IsOptionInList("O", list, count) || IsOptionInList("OFF", list, count)) {
            set.SetLegendShown(0);
        } else {
            set.SetLegendShown(1);
            // Position 5 means placed by coordinates. It is assumed first and replaced if a place
            // letter follows: "1.5,2" stores X 150 and Y 200 and keeps 5, while "L" is no number,
            // leaves X alone and ends as 3.
            set.legendPosition = 5;
            if (const double x = LegendCoordinate(list[0]); !IsNA(x)) set.legendX = static_cast<int16_t>(x);
            if (count > 1)
                if (const double y = LegendCoordinate(list[1]); !IsNA(y)) set.legendY = static_cast<int16_t>(y);
            if (IsOptionInList("L", list, count)) set.legendPosition = 3;
            else if (IsOptionInList("R", list, count)) set.legendPosition = 4;
            else if (IsOptionInList("BL", list, count)) set.legendPosition = 1;
            else if (IsOptionInList("BR", list, count)) set.legendPosition = 2;
            else if (IsOptionInList("B", list, count) || IsOptionInList("BC", list, count)) set.legendPosition = 0;
            // Unlike the column count, the box is reset whenever the legend is turned on through
            // options: without X it is removed.
            set.legendBoxed = IsOptionInList("X", list, count) ? 1 : 0;
            if (IsOptionInList("S", list, count)) set.legendColumns = 1;
        }
    }
    ProcWordReader reader(arguments, 20);
    ProcWord word;
    while (!ErrorPending() && reader.Next(&word)) {
        const std::string& name = word.name;
        if (name == "DISPLAY") {
            set.SetLegendShown(word.on ? 1 : 0);
        } else if (name == "COLUMNS" || name == "COL") {
            const vstring first = word.Argument(0);
            set.legendColumns = static_cast<uint8_t>(first.IsEmpty() ? 0 : first[0] - 48);
        } else if (name == "POSITION" || name == "POS") {
            const vstring first = word.Argument(0);
            // The row number is stored directly as legendPosition, so the order must agree with
            // the codes 0-4 set from the option letters above.
            static const char* const kPlaces[][2] = {{"BOTCENTER", "BC"}, {"BOTLEFT", "BL"}, {"BOTRIGHT", "BR"},
                                                     {"LEFT", "L"},       {"RIGHT", "R"}};
            int place = -1;
            for (int k = 0; k < 5 && place < 0; ++k)
                if (first.EqualsChars(kPlaces[k][0]) || first.EqualsChars(kPlaces[k][1])) place = k;
            const double x = LegendCoordinate(first), y = LegendCoordinate(word.Argument(1));
            if (place >= 0) {
                // A place word wins over coordinates, and legendX and legendY keep their old
                // values.
                set.legendPosition = static_cast<uint8_t>(place);
            } else if (IsNumberText(first) && IsNumberText(word.Argument(1))) {
                set.legendPosition = 5;
                // Both texts are known to be numbers here, so NA from LegendCoordinate stands for
                // a typed 0, which is stored as 0.
                set.legendX = static_cast<int16_t>(IsNA(x) ? 0 : x);
                set.legendY = static_cast<int16_t>(IsNA(y) ? 0 : y);
            } else {
                Fail(kErrorIllegalLegendOption, word.word);
            }
        } else if (name == "INBOX") {
            set.legendBoxed = word.on ? 1 : 0;
        } else if (name == "FONT") {
            ParseFontOptions(this, word.arguments.data(), 20, &set.legendFont);
        } else if (name == "TEXTCOLOR") {
            set.legendTextColor = ParseGraphColor(word.arguments.data());
        } else if (name == "FILLCOLOR") {
            set.legendFillColor = ParseGraphColor(word.arguments.data());
        } else if (name == "FRAMECOLOR") {
            set.legendFrameColor = ParseGraphColor(word.arguments.data());
        } else {
            Fail(kErrorIllegalLegendOption, word.word);
        }
    }
    NotifyChanged(0);
}

// --- NAME and BPLABEL ------------------------------------------------------------------

void Graph::ExecuteNameProc(const vstring& arguments, const OptionList& options) {
    // A multiple graph is left alone here, not passed on to its leaves, and a missing element
    // number is ignored without an error.
    if (ErrorPending() || options.count == 0 || IsMultiple()) return;
    vstring name(arguments);
    name.Trim();
    const double number = NumberOfText(options.items[0]);
    // Element numbers are typed from 1, so "2" names index 1. Text that is no number becomes -1
    // and is caught by the range test with the other bad numbers.
    const int n = IsNA(number) ? -1 : ClampToInt32(number) - 1;
    if (n < 0 || n >= seriesTotal) return;
    SetElementName(n, name.c_str());
    // The XY axis titles are made from the names: they are built again.
    for (int entry : {5, 6})
        if (GraphObject* title = GetChild(entry)) title->RemoveFromParent();
    Relayout();
    NotifyChanged(0);
}

void Graph::ExecuteBPLabelProc(const vstring&, const OptionList&) {
    // The command changes nothing; it only raises an error that carries both its own name and
    // setobslabel.
    SetErrorWithChars(kErrorCommandRetired, "bplabel", "setobslabel");
}

// --- TYPE and the type-change keywords ---------------------------------------------------

void Graph::ExecuteTypeProc(const vstring& arguments, const OptionList& options) {
    // A graph with a special kind ignores TYPE without an error, whereas the type-change keywords
    // report one through SetTypeByCode.
    if (HasSpecialKind(*attributes)) return;
    Relayout();
    if (RunOnLeaves(this, &Graph::ExecuteTypeProc, arguments, options)) return;
    command words(arguments);
    vstring first(words.NextWord());
    // Only the first word of the arguments is read, and the table is compared in upper case, so
    // "bar" and "BAR" are the same.
    first.MakeUpperAll();
    static const struct {
        const char* word;
        uint32_t type;
    } kTypes[] = {{"LINE", 0x10},       {"BAR", 0x20},    {"SPIKE", 0x40},  {"XY", 0x1},
                  {"SCAT", 0x20001},    {"XYLINE", 0x10001}, {"XYPAIR", 0x20000001}, {"ERRBAR", 0x80},
                  {"HILO", 0x60},       {"PIE", 0x3},     {"AREA", 0x30},   {"DOT", 0x50}};
    uint32_t type = 0xFFFFFFFFu;
    for (const auto& row : kTypes)
        if (first.EqualsChars(row.word)) type = row.type;
    if (type == 0xFFFFFFFFu) {
        Fail(kErrorIllegalGraphType, first.c_str());
        return;
    }
    if (options.count > 0) {
        vstring option(options.items[0]);
        option.Dequote();
        option.MakeUpperAll();
        // Only the first letter of the first option counts, so "stacked" works as S. A letter that
        // doesn't suit the type is ignored: BAR with S becomes 0x2020, while LINE with L stays
        // 0x10.
        const char letter = option[0];
        auto is = [type](uint32_t wanted) { return TypeWordMatches(type, 0, wanted, 0) != 0; };
        const bool xy = (type & 0xF) == 1;
        if (letter == 'B' && xy) type += 1;
        else if (letter == 'L' && (is(0x40) || is(0x20) || is(0x30))) type |= 0x1000;
        else if (letter == 'S' && (is(0x20) || is(0x30) || is(0x10) || is(0x50) || xy)) type |= 0x2000;
    }
    SetType(type, 0, 0);
    NotifyChanged(0);
}

// Returns 1 when the type was set and 0 when it was not. A special kind raises an error, but an
// unknown code returns 0 without one.
int GrAttributes::SetTypeByCode(int code, const OptionList& options) {
    if (HasSpecialKind(*this)) {
        SetError(kErrorSpecialGraphType);
        return 0;
    }
    const GraphTypePair pair = TypeOfCode(code, options);
    if (pair.type == 0xFFFFFFFFu) return 0;
    SetType(pair.type, pair.flags, 0);
    return 1;
}

TemplateRequest Graph::ReadTemplateOptions(const OptionList& options) {
    TemplateRequest request;
    request.reset = IsOptionInList("RESET", options.items, options.count) != 0;
    // The keys are tried in the order T, O, E, and the first with a value gives both the name and
    // the mode letter. Values of later keys are ignored.
    for (const char* key : {"T", "O", "E"}) {
        const vstring value = GetOptionValueInList(key, options.items, options.count);
        if (value.IsEmpty() || !request.name.empty()) continue;
        request.name = value.c_str();
        request.mode = key[0];
    }
    return request;
}

void Graph::ChangeType(int code, const OptionList& options) {
    const std::vector<Graph*> leaves = LeavesOf(this);
    // All leaves get their new type before any scale is arranged, and the first refusal ends the
    // whole call, skipping the template and scale steps.
    for (Graph* leaf : leaves) {
        if (!leaf->attributes->SetTypeByCode(code, options)) return;
    }
    // Comes after the new types and before the scale letters, so the scale arrangement the user
    // asks for is applied last.
    ApplyTemplateOptions(options);
    const vstring* list = options.items;
    const int count = options.count;
    for (Graph* leaf : leaves) {
        // The layers take the new type's default styles first: their axis
        // requests would otherwise undo the scale arrangement asked for.
        leaf->PrepareLayers();
        // One scale letter takes effect, in the order D, X, N, S, A. With none of them the
        // assignment isn't touched here.
        if (IsOptionInList("D", list, count)) leaf->SetScaleAssignment('D');
        else if (IsOptionInList("X", list, count)) leaf->SetScaleAssignment('X');
        else if (IsOptionInList("N", list, count)) {
            leaf->SetScaleAssignment('A');
            leaf->SetAxisScale(0, 3, 0);
        } else if (IsOptionInList("S", list, count)) {
            leaf->SetScaleAssignment('A');
            // Bars and areas with lines (L) keep their first element unstacked.
            if (!(leaf->attributes->Pair(0).type & 0x1000)) leaf->SetOption(3, 1);
        } else if (IsOptionInList("A", list, count)) {
            leaf->SetScaleAssignment('A');
        }
        // Each leaf is notified once its own scales are set; the graph as a whole is laid out and
        // notified after the last of them.
        leaf->NotifyChanged(0);
    }
    Relayout();
    NotifyChanged(0);
}
