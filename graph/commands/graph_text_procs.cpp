// The ADDTEXT, SHADE and DRAW, DRAWDEFAULT and TEXTDEFAULT procedures of a graph, and the application of its defaults to existing lines and texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "command/option_lists.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "graph/commands/graph_option_words.h"
#include "graph/commands/graph_proc_words.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/pane/render_cancel.h"

namespace {

// Replaces the escapes of a typed text: a doubled backslash is one
// backslash; \r or \n is a line break (carriage return and line feed); of
// the four-character forms, \r\n and \n\r are one line break and \r\r and
// \n\n two, others stay. Never looks past the text's end.
std::string ReplaceTextEscapes(std::string text) {
    // The bound leaves a backslash at the very end as it is, since nothing follows it to form an
    // escape.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') continue;
        const char next = text[i + 1];
        if (next == '\\') {
            // The surviving backslash stays at i and the loop steps past it, so a doubled
            // backslash followed by n ends as a backslash and an n, not as a line break.
            text.erase(i, 1);
            continue;
        }
        // The four-character forms must be tried before the single escape below, or \r\n would
        // become two line breaks.
        if (i + 3 < text.size() && text[i + 2] == '\\') {
            const char a = next, b = text[i + 3];
            const bool breakA = a == 'r' || a == 'n', breakB = b == 'r' || b == 'n';
            if (breakA && breakB && a != b) {
                text.replace(i, 4, "\r\n");
                ++i;
            } else if (breakA && breakB) {
                text.replace(i, 4, "\r\n\r\n");
                // Together with the loop's own step this passes all four characters just written.
                i += 3;
            }
            continue;
        }
        if (next == 'r' || next == 'n') {
            // Two characters replace two, so the length is unchanged and no later text moves.
            text[i] = '\r';
            text[i + 1] = '\n';
            ++i;
        }
    }
    return text;
}

// The kind letter of a DRAW option: 'D' dashed line, 'L' line, 'S' band; 0 for another.
char DrawKindOf(const vstring& option) {
    // Only the first letter counts, in either case. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
    return c == 'D' || c == 'L' || c == 'S' ? c : 0;
}

int DrawAxisOf(const vstring& option) {
    // Codes are 0 for left, 1 for right and 2 for bottom; -1 makes ExecuteDrawProc return without
    // drawing.
    switch (std::toupper(static_cast<unsigned char>(option[0]))) {
    case 'L': return 0;
    case 'R': return 1;
    case 'B': return 2;
    default: return -1;
    }
}

// A colour channel of RGB(r, g, b): a number held to 0-255, 0 for a non-number.
int ChannelOf(const vstring& text) {
    const double value = NumberOfText(text);
    if (IsNA(value)) return 0;
    // The clamp comes before the cast, so a huge number never reaches an int conversion that
    // cannot hold it. Fractions are cut: 127.9 gives 127.
    return static_cast<int>(std::clamp(value, 0.0, 255.0));
}

std::string NumberText(double value) {
    char buffer[40];
    // Fifteen significant digits with sign, point and exponent take at most 22 characters, well
    // within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// The defaults for new lines and shades that DRAWDEFAULT edits.
struct DrawDefaults {
    // Width and pattern are plain ints here and are narrowed to bytes only when stored in a
    // graph's attributes.
    uint32_t shadeColor, lineColor;
    int widthCode, pattern;
};

}  // namespace

// Returns 0 also when the walk stops early for a pending error or a cancelled rendering, so 0
// proves that no such text exists only if neither happened. The kind is tested before the cast, as
// children are of several types.
int Graph::HasTextAtPosition(int positionCode) {
    for (int n = 0; n < GetChildCount() && !ErrorPending(); ++n) {
        if (RenderCancelled()) return 0;
        const GraphObject* child = GetChild(n);
        if (child && child->GetKind() == kTextObjectKind &&
            static_cast<const GrTextObject*>(child)->positionCode == positionCode)
            return 1;
    }
    return 0;
}

void Graph::RemoveTextsAtPosition(int positionCode) {
    // The loop header has no step of its own: n advances only past a child that is kept, so no
    // child is missed after a removal. An error or a cancelled rendering can leave some matching
    // texts in place.
    for (int n = 0; n < GetChildCount() && !ErrorPending();) {
        if (RenderCancelled()) return;
        const GraphObject* child = GetChild(n);
        if (child && child->GetKind() == kTextObjectKind &&
            static_cast<const GrTextObject*>(child)->positionCode == positionCode) {
            RemoveChild(n);
            n = 0;  // the list changed: walk it again from the start
            continue;
        }
        ++n;
    }
}

// Builds a text with the graph's text defaults but does not add it to the child list; the caller
// must do that with AddChild. Position code 4 marks a text tied to no side, as codes 0 to 3 are
// the left, right, bottom and top sides.
GrTextObject* Graph::NewFreeText() {
    auto* text = new GrTextObject(this);
    text->positionCode = 4;
    text->boxFillColor = attributes->textFillColor;
    text->boxFrameColor = attributes->textFrameColor;
    text->textColor = attributes->textColor;
    // With both index and height at 0 there is no default font to copy, so the text is given none
    // of its own.
    if (attributes->textFont.index != 0 || attributes->textFont.height != 0) text->SetOwnFont(attributes->textFont);
    text->drawPassFlags |= 4;
    return text;
}

void Graph::ExecuteAddTextProc(const vstring& arguments, const OptionList& options) {
    vstring typed(arguments);
    typed.Trim();
    if (typed.IsEmpty()) return;
    // Tested before the text object is made, so this return leaves nothing to free.
    if (ErrorPending()) return;
    GrTextObject* text = NewFreeText();
    // Trimming comes before the quotes are taken off, so blanks typed inside the quotes survive.
    typed.Dequote();
    const std::string body = ReplaceTextEscapes(typed.c_str());
    text->text.assign(body.begin(), body.end());

    const vstring* list = options.items;
    const int count = options.count;
    for (int k = 0; k < 2 && k < count; ++k) {
        const double inches = NumberOfText(list[k]);
        // A position that is 0 or not a number keeps the value the text was built with, so options
        // such as T or X may stand in the first two places.
        if (IsNA(inches) || inches == 0) continue;
        (k == 0 ? text->x : text->y) = InchesToGraphUnits(inches);
    }
    int side = -1;
    // When several sides are given the first match in the order T, L, R, B wins, whatever order
    // they were typed in.
    if (IsOptionInList("T", list, count)) side = 3;
    else if (IsOptionInList("L", list, count)) side = 0;
    else if (IsOptionInList("R", list, count)) side = 1;
    else if (IsOptionInList("B", list, count)) side = 2;
    if (side >= 0) {
        text->positionCode = static_cast<int16_t>(side);
        // The old texts must go before AddChild below, or the new text, which already carries this
        // position code, would be removed with them.
        if (!IsOptionInList("KEEP", list, count)) RemoveTextsAtPosition(side);
    }
    if (IsOptionInList("X", list, count)) text->boxed = 1;
    const vstring size = GetLetterOptionValueInList('F', list, count);
    if (!size.IsEmpty()) SetTextFontSize(text, vstring(size).ParseNumber());
    // Only the first eight options are searched for these words, and an error ends the search. The
    // text is added all the same with what was set until then.
    for (int k = 0; k < 8 && k < count && !ErrorPending(); ++k) {
        ProcWord word;
        SplitProcWord(list[k].c_str(), 20, &word);
        if (word.name == "FILLCOLOR") text->boxFillColor = ParseGraphColor(word.arguments.data());
        else if (word.name == "FRAMECOLOR") text->boxFrameColor = ParseGraphColor(word.arguments.data());
        else if (word.name == "TEXTCOLOR") text->textColor = ParseGraphColor(word.arguments.data());
        else if (word.name == "FONT") {
            // FONT starts from the font the text already has, which is why the size option is
            // applied before this loop; the graph's default serves when the text has none.
            GraphFont font = text->GetFont() ? *text->GetFont() : attributes->textFont;
            if (ParseFontOptions(this, word.arguments.data(), 20, &font)) text->SetOwnFont(font);
        } else if (word.name == "JUST") {
            const vstring just = word.Argument(0);
            if (just.EqualsChars("L")) text->justification = 0;
            else if (just.EqualsChars("R")) text->justification = 1;
            else if (just.EqualsChars("C")) text->justification = 2;
        }
    }
    AddChild(text);
    Relayout();
    NotifyChanged(0);
}

void Graph::ExecuteDrawProc(const vstring& arguments, const OptionList& options) {
    command words(arguments);
    std::string first = words.NextWord().c_str();
    std::string second = words.NextWord().c_str();
    if (ErrorPending() || first.empty() || options.count == 0) return;
    // One position stands for both ends, so DRAW with the single word 5 runs from 5 to 5.
    if (second.empty()) second = first;
    Relayout();
    std::vector<Graph*> leaves = LeavesOf(this);
    if (leaves.empty()) return;
    // The first leaf supplies the starting pattern and width for every leaf, so the new lines of a
    // multiple graph look alike there.
    const GrAttributes* defaults = leaves.front()->attributes;
    int pattern = defaults->linePattern, widthCode = defaults->lineWidth;
    uint32_t colour = 0;
    bool colourSet = false;
    const int axis = options.count > 1 ? DrawAxisOf(options.items[1]) : -1;
    const char kind = DrawKindOf(options.items[0]);
    // An unknown kind or axis, or a missing axis, ends the procedure without an error.
    if (axis < 0 || kind == 0) return;
    // Set before the options are read, so a PATTERN option overrides the dashes.
    if (kind == 'D') pattern = 1;
    const bool isLine = kind != 'S';
    // The kind and axis fill places 0 and 1, leaving places 2 to 5 for up to four appearance
    // options.
    for (int k = 2; k < 6 && k < options.count && !ErrorPending(); ++k) {
        ProcWord word;
        SplitProcWord(options.items[k].c_str(), 6, &word);
        if (word.name == "COLOR") {
            colour = ParseGraphColor(word.arguments.data());
            colourSet = true;
        } else if (word.name == "RGB") {
            // Red is the lowest byte: RGB(255,128,0) gives 255 + 256 * 128 = 33023.
            colour = static_cast<uint32_t>(ChannelOf(word.Argument(0)) + 256 * ChannelOf(word.Argument(1)) +
                                           65536 * ChannelOf(word.Argument(2)));
            colourSet = true;
        } else if (word.name == "WIDTH" || word.name == "LINEWIDTH") {
            const double points = NumberOfText(word.Argument(0));
            if (!IsNA(points)) widthCode = GetLineWidthCode(points);
        } else if (word.name == "PATTERN") {
            int none = 0;
            const int code = ParseLinePattern(word.Argument(0), &none);
            pattern = none ? 0 : code;
        }
    }
    if (ErrorPending()) return;
    for (Graph* leaf : leaves) {
        // Fresh copies for each leaf, because the evaluated numbers overwrite them below and the
        // next leaf must start from the typed words.
        std::string low = first, high = second;
        const bool xy = (leaf->attributes->Pair(0).type & 0xF) == 1;
        // Positions on the left and right axes are numbers, and so are those on the bottom axis
        // when the low four bits of the type are 1. On other graphs a bottom position goes to
        // SetPositions as typed.
        if (axis < 2 || xy) {
            const double a = EvaluateExpressionAsNumber(low.c_str());
            const double b = ErrorPending() ? NA : EvaluateExpressionAsNumber(high.c_str());
            // A failed or missing value ends the whole walk, not just this leaf; leaves already
            // done keep their new objects.
            if (ErrorPending() || IsNA(a) || IsNA(b)) break;
            low = NumberText(a);
            high = NumberText(b);
        }
        auto* object = new DrawObj(leaf);
        object->axis = axis;
        object->isLine = isLine ? 1 : 0;
        object->pattern = pattern;
        object->widthCode = widthCode;
        if (isLine) object->lineColor = colourSet ? colour : leaf->attributes->lineColor;
        else object->shadeColor = colourSet ? colour : defaults->shadeColor;
        if (!object->SetPositions(low.c_str(), high.c_str(), 0)) {
            // A position the graph does not have is skipped without a word.
            ClearError();
            delete object;
        } else {
            // Only an object with accepted positions joins the leaf; the branch above deletes the
            // rejected one, which no graph holds yet.
            leaf->AddChild(object);
        }
        leaf->Relayout();
        leaf->NotifyChanged(0);
    }
    NotifyChanged(0);
}

void Graph::ExecuteDrawDefaultProc(const vstring& arguments) {
    std::vector<Graph*> leaves = LeavesOf(this);
    if (leaves.empty()) return;
    const GrAttributes* first = leaves.front()->attributes;
    // Starts from the first leaf's settings, and all four values are later written to every leaf.
    // Giving WIDTH alone therefore also makes the colours and pattern of all leaves match the
    // first.
    DrawDefaults values{first->shadeColor, first->lineColor, first->lineWidth, first->linePattern};
    ProcWordReader reader(arguments, 3);
    ProcWord word;
    while (!ErrorPending() && reader.Next(&word)) {
        if (word.name == "LINECOLOR") {
            values.lineColor = ParseGraphColor(word.arguments.data());
        } else if (word.name == "SHADECOLOR") {
            values.shadeColor = ParseGraphColor(word.arguments.data());
        } else if (word.name == "WIDTH" || word.name == "LINEWIDTH") {
            const double points = NumberOfText(word.Argument(0));
            if (!IsNA(points)) values.widthCode = GetLineWidthCode(points);
        } else if (word.name == "PATTERN") {
            int none = 0;
            const int code = ParseLinePattern(word.Argument(0), &none);
            values.pattern = none ? 0 : code;
        }
    }
    // Values read before a failing word are still stored below. The failure is remembered here
    // because it must hold back the EXISTING step.
    const bool failed = ErrorPending();
    for (Graph* leaf : leaves) {
        GrAttributes* set = leaf->attributes;
        set->shadeColor = values.shadeColor;
        set->lineColor = values.lineColor;
        set->lineWidth = static_cast<uint8_t>(values.widthCode);
        set->linePattern = static_cast<uint8_t>(values.pattern);
        leaf->NotifyChanged(0);
    }
    Relayout();
    if (!failed) {
        // A second pass lets EXISTING stand anywhere among the words: existing lines are changed
        // only after every leaf has its final defaults.
        ProcWordReader second(arguments, 3);
        while (second.Next(&word))
            if (word.name == "EXISTING" || word.name == "EX") ApplyDrawDefaults(nullptr);
    }
    NotifyChanged(0);
}

void Graph::ExecuteTextDefaultProc(const vstring& arguments) {
    std::vector<Graph*> leaves = LeavesOf(this);
    if (leaves.empty()) return;
    const GrAttributes* first = leaves.front()->attributes;
    // As in ExecuteDrawDefaultProc, the first leaf's settings fill in whatever the words do not
    // name.
    GraphFont font = first->textFont;
    uint32_t frame = first->textFrameColor, fill = first->textFillColor, colour = first->textColor;
    ProcWordReader reader(arguments, 20);
    ProcWord word;
    while (!ErrorPending() && reader.Next(&word)) {
        if (word.name == "FILLCOLOR") fill = ParseGraphColor(word.arguments.data());
        else if (word.name == "FRAMECOLOR") frame = ParseGraphColor(word.arguments.data());
        else if (word.name == "TEXTCOLOR") colour = ParseGraphColor(word.arguments.data());
        else if (word.name == "FONT") ParseFontOptions(this, word.arguments.data(), 20, &font);
    }
    // An error keeps existing texts unchanged, though the new defaults are stored either way.
    const bool failed = ErrorPending();
    for (Graph* leaf : leaves) {
        GrAttributes* set = leaf->attributes;
        set->textFont = font;
        set->textFrameColor = frame;
        set->textFillColor = fill;
        set->textColor = colour;
        leaf->NotifyChanged(0);
    }
    if (!failed) {
        ProcWordReader second(arguments, 20);
        while (second.Next(&word))
            if (word.name == "EXISTING" || word.name == "EX") ApplyTextDefaults(nullptr);
    }
    Relayout();
    NotifyChanged(0);
}

// Copies colours, width and pattern to the existing lines and bands, from the model when there is
// one and otherwise from the graph's own attributes. A multiple graph passes the call down, so
// with a null model each member uses its own defaults.
void Graph::ApplyDrawDefaults(const DrawObj* model) {
    if (IsMultiple()) {
        for (GraphObject* child : children)
            if (Graph* member = CastToGraph(child)) member->ApplyDrawDefaults(model);
        NotifyChanged(0);
        return;
    }
    // The first kFixedChildCount children are skipped; drawn objects are looked for only after
    // them.
    for (int n = kFixedChildCount; n < GetChildCount(); ++n) {
        GraphObject* child = GetChild(n);
        if (!child || child->GetKind() != kDrawObjKind) continue;
        auto* line = static_cast<DrawObj*>(child);
        line->shadeColor = model ? model->shadeColor : attributes->shadeColor;
        line->lineColor = model ? model->lineColor : attributes->lineColor;
        line->widthCode = model ? model->widthCode : attributes->lineWidth;
        line->pattern = model ? model->pattern : attributes->linePattern;
    }
    NotifyChanged(0);
}

void Graph::ApplyTextDefaults(const GrTextObject* model) {
    if (IsMultiple()) {
        for (GraphObject* child : children) {
            Graph* member = CastToGraph(child);
            if (!member) continue;
            member->attributes->textFont = attributes->textFont;
            member->attributes->textFrameColor = attributes->textFrameColor;
            member->attributes->textFillColor = attributes->textFillColor;
            member->attributes->textColor = attributes->textColor;
            member->ApplyTextDefaults(model);
            member->NotifyChanged(0);
        }
        return;
    }
    for (GraphObject* child : children) {
        if (!child || child->GetKind() != kTextObjectKind) continue;
        auto* text = static_cast<GrTextObject*>(child);
        text->boxFrameColor = model ? model->boxFrameColor : attributes->textFrameColor;
        text->boxFillColor = model ? model->boxFillColor : attributes->textFillColor;
        text->textColor = model ? model->textColor : attributes->textColor;
        // A model without a font of its own yields null, and each text then keeps the font it has.
        const GraphFont* font = model ? model->GetFont() : &attributes->textFont;
        if (font) text->SetOwnFont(*font);
        // The font may have changed, so each text is measured again before Relayout places things
        // by size.
        text->Measure();
    }
    Relayout();
}
