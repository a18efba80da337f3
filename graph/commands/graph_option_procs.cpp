// The OPTION, SCALE and DATELABEL procedures of a graph: numbered options, options with arguments, axis words and date labels.
#include <cmath>
#include <cstring>

#include "command/option_lists.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/commands/graph_option_words.h"
#include "graph/commands/graph_proc_words.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"

namespace {

// Records the error that the procedures below notice through ErrorPending, so some callers raise
// it and simply let their loop condition end the scan.
void Fail(int code, const std::string& detail) { SetErrorWithChars(code, "", detail.c_str()); }

// Bits 20 to 27 of the first pair's type must equal 5; the other bits of the type do not matter.
// ExecuteScaleProc uses this to refuse two scale words.
bool IsBoxPlotGraph(const Graph* graph) { return ((graph->GetAttributes()->Pair(0).type >> 20) & 0xFF) == 5; }

// 0 none, 1 light at the top, 2 dark at the top; -1 for another word.
int FadeCode(const vstring& word) {
    if (word.EqualsChars("NONE")) return 0;
    if (word.EqualsChars("LTOP")) return 1;
    if (word.EqualsChars("DTOP")) return 2;
    return -1;
}

// The dark bit is the one just above the light bit, so a caller passes the lower bit of a free
// adjacent pair: 0x1000 goes with 0x2000, 0x4000 with 0x8000. Both are cleared first, which keeps
// them from being set together and makes code 0 mean no fade.
void SetFadeBits(uint16_t* flags, unsigned lightBit, int code) {
    const unsigned darkBit = lightBit << 1;
    unsigned value = *flags & ~(lightBit | darkBit);
    if (code == 1) value |= lightBit;
    if (code == 2) value |= darkBit;
    *flags = static_cast<uint16_t>(value);
}

// A width in points (0 < w < 10) as its line width code; -1 otherwise.
int WidthCodeOfText(const vstring& text) {
    const double points = NumberOfText(text);
    // The limits are exclusive, so "0" and "10" both give -1. Callers test for a code of at least
    // 0 before storing, and a bad width leaves the old one in place.
    if (IsNA(points) || !(points > 0 && points < 10)) return -1;
    return GetLineWidthCode(points);
}

// A null letter gives an empty list, which ExecuteScaleProc takes as a request for its default set
// of axes.
OptionList AxisOption(const char* letter) {
    OptionList options;
    if (letter) options.Add(letter);
    return options;
}

}  // namespace

// Stores the indent in steps of 1/20 inch, unless bit 0x10 of the user mask has locked it. The
// result is that mask bit whether or not anything was stored.
int GrAttributes::SetIndentH(double inches) {
    if (userSetMask[0] & 0x10) return 0x10;
    // Truncation drops part steps: 0.27 inch gives 5.4 and is stored as 5. The largest code is 15,
    // or 0.75 inch; 0.8 inch gives 16 and leaves the old indent.
    const double code = std::trunc(inches * 20);
    if (code >= 0 && code <= 15) horizontalIndent = static_cast<uint8_t>(code);
    return 0x10;
}

// Works in the same 1/20 inch steps as SetIndentH, but is locked by mask bit 0x20 and returns that
// bit.
int GrAttributes::SetIndentV(double inches) {
    if (userSetMask[0] & 0x20) return 0x20;
    const double code = std::trunc(inches * 20);
    if (code >= 0 && code <= 15) verticalIndent = static_cast<uint8_t>(code);
    return 0x20;
}

// Width and height count as a pair: if either is NA, neither is stored and flag 0x0002 is set
// instead. User mask bit 0x02 protects that flag from change in both directions.
void GrAttributes::SetFrameSize(double widthInches, double heightInches, double lineWidthPoints) {
    const bool pinned = (userSetMask[0] & 0x02) != 0;
    if (!IsNA(widthInches) && !IsNA(heightInches)) {
        SetFrameWidthInches(widthInches);
        SetFrameHeightInches(heightInches);
        if (!pinned) attributeFlags = static_cast<uint16_t>(attributeFlags & ~0x0002);
    } else if (!pinned) {
        attributeFlags = static_cast<uint16_t>(attributeFlags | 0x0002);
    }
    // A width outside 0 to 10 points, limits excluded, leaves the line alone. SetFrameSizeFromText
    // passes -1 for just that purpose.
    if (lineWidthPoints > 0 && lineWidthPoints < 10) frameLineWidth = static_cast<uint8_t>(GetLineWidthCode(lineWidthPoints));
}

// The cases are positions in kOptionWords, such as 29 for FRAMEWIDTH and 39 for GRIDCOLOR, so the
// table and this switch must change together. Unusable width and fade words are passed over
// without an error here, while colour and line pattern parsers raise one.
void GrAttributes::SetArgumentOption(int code, const ProcWord& word) {
    const vstring first = word.Argument(0);
    switch (code) {
    case 29:
        if (const int width = WidthCodeOfText(first); width >= 0) frameLineWidth = static_cast<uint8_t>(width);
        break;
    case 30: frameColor = ParseGraphColor(word.arguments.data()); break;
    case 31: SetIndentH(NumberOfText(first)); break;
    case 32: SetIndentV(NumberOfText(first)); break;
    case 33: plotFillColor = ParseGraphColor(word.arguments.data()); break;
    case 34: backgroundColor = ParseGraphColor(word.arguments.data()); break;
    case 35:
        // Plot fill fade uses bits 0x1000 and 0x2000. The test for 0 or more keeps an unknown word
        // from clearing the present fade.
        if (const int fade = FadeCode(first); fade >= 0) SetFadeBits(&attributeFlags, 0x1000, fade);
        break;
    case 36:
        // Background fade lives in the same flag word, in bits 0x4000 and 0x8000, so the two fades
        // do not disturb each other.
        if (const int fade = FadeCode(first); fade >= 0) SetFadeBits(&attributeFlags, 0x4000, fade);
        break;
    case 37: {
        // Must start at 0 because ParseLinePattern leaves it untouched when it fails.
        int none = 0;
        const int pattern = first.EqualsChars("NONE") ? 0 : ParseLinePattern(first, &none);
        // A grid has no "none" pattern of its own: the number 12 parses to code 11 with none set,
        // and 0 is stored, the same as for the word NONE.
        gridLinePattern = static_cast<uint8_t>(none ? 0 : pattern);
        break;
    }
    case 38:
        if (const int width = WidthCodeOfText(first); width >= 0) gridLineWidth = static_cast<uint8_t>(width);
        break;
    case 39: gridColor = ParseGraphColor(word.arguments.data()); break;
    default: break;
    }
}

void Graph::SetArgumentOption(int code, const ProcWord& word) {
    // A colour word that does not parse is reported once, by the first set.
    attributes->SetArgumentOption(code, word);
    NotifyChanged(0);
    // A graph that is not multiple is finished at this point. For a multiple graph the same word
    // is parsed again for each leaf, and a pending error stops that before the leaves repeat it.
    if (!IsMultiple() || ErrorPending()) return;
    for (Graph* leaf : LeavesOf(this)) {
        leaf->attributes->SetArgumentOption(code, word);
        leaf->NotifyChanged(0);
        if (ErrorPending()) return;
    }
}

// The texts are converted once and the same numbers go to each leaf. Text that gives NA for either
// size makes SetFrameSize set flag 0x0002 rather than store a size.
void Graph::SetFrameSizeFromText(const vstring& width, const vstring& height) {
    const double w = NumberOfText(width), h = NumberOfText(height);
    for (Graph* leaf : LeavesOf(this)) leaf->attributes->SetFrameSize(w, h, -1);
}

// A multiple graph hands the text down to its leaves and stores no frame code itself. A leaf turns
// the text into four sides and packs them into one code.
void Graph::SetFrameAxesFromText(const vstring& text) {
    if (IsMultiple()) {
        for (Graph* leaf : LeavesOf(this)) leaf->SetFrameAxesFromText(text);
        NotifyChanged(0);
        return;
    }
    bool left = false, top = false, right = false, bottom = false;
    // Whole words have to be tested before single letters: read as letters, "ALL" would switch on
    // just the left side because of its L.
    if (text.EqualsChars("ALL")) {
        left = top = right = bottom = true;
    } else if (text.EqualsChars("NONE")) {
    } else if (text.EqualsChars("LABELED")) {
        // Frame code 0 stands for the labelled sides; it is expanded here so that all the branches
        // end in the same packing step.
        FrameCodeToSides(0, &left, &top, &right, &bottom);
    } else {
        // Letters may come in any order and other characters are ignored, so "BL" and "LB" both
        // give left and bottom. Text with none of the four letters gives no sides.
        const char* letters = text.c_str();
        left = std::strchr(letters, 'L') != nullptr;
        right = std::strchr(letters, 'R') != nullptr;
        top = std::strchr(letters, 'T') != nullptr;
        bottom = std::strchr(letters, 'B') != nullptr;
    }
    attributes->frameCode = static_cast<uint8_t>(FrameSidesToCode(left, top, right, bottom));
}

double Graph::GetFrameLineWidthPoints() const { return GetLineWidthPoints(attributes->frameLineWidth); }

// Turns the letters into calls of the setters and of ExecuteScaleProc. GetSignedLetterOption gives
// a positive number for a letter switched on, a negative one for off and 0 when it is absent, so
// an absent letter changes nothing.
void Graph::ApplyLetterOptions(const OptionList& options) {
    const vstring* list = options.items;
    const int count = options.count;
    if (const int d = GetSignedLetterOption('D', list, count)) SetScaleAssignment(d > 0 ? 'D' : 'A');
    if (const int x = GetSignedLetterOption('X', list, count)) SetScaleAssignment(x > 0 ? 'X' : 'A');
    // Tested after D and X, so A wins when it is given along with either of them.
    if (IsOptionInList("A", list, count)) SetScaleAssignment('A');
    const OptionList allAxes;
    // Zero, L and N all write the same scale field, so the last one present decides: L with N ends
    // as NORM. A negative letter returns the axes to LINEAR.
    if (const int zero = GetSignedLetterOption('0', list, count)) ExecuteScaleProc(zero > 0 ? "LINEARZERO" : "LINEAR", allAxes);
    if (const int log = GetSignedLetterOption('L', list, count)) ExecuteScaleProc(log > 0 ? "LOG" : "LINEAR", allAxes);
    if (const int norm = GetSignedLetterOption('N', list, count)) ExecuteScaleProc(norm > 0 ? "NORM" : "LINEAR", allAxes);
    // H sets the grid of the bottom axis and V that of the left axis; the axis letter keeps the
    // other axes unchanged.
    if (const int h = GetSignedLetterOption('H', list, count)) ExecuteScaleProc(h > 0 ? "GRID" : "-GRID", AxisOption("B"));
    if (const int v = GetSignedLetterOption('V', list, count)) ExecuteScaleProc(v > 0 ? "GRID" : "-GRID", AxisOption("L"));
    if (const int box = GetSignedLetterOption('B', list, count)) SetOption(0, box > 0 ? 1 : 0);
    if (const int indent = GetSignedLetterOption('I', list, count)) SetOption(1, indent > 0 ? 1 : 0);
    if (const int zeroLine = GetSignedLetterOption('Z', list, count))
        ExecuteScaleProc(zeroLine > 0 ? "ZEROLINE" : "-ZEROLINE", allAxes);
    if (const int colour = GetSignedLetterOption('K', list, count)) SetOption(2, colour > 0 ? 1 : 0);
}

// Applies the letter options, then the option words from left to right. Words before a bad one
// stay in force, and the change notice and new layout still follow after an error.
void Graph::ExecuteOptionProc(const vstring& arguments, const OptionList& options) {
    // Letters come before the words, so a word that sets the same thing overrides its letter.
    if (options.count > 0 && !options.items[0].IsEmpty()) ApplyLetterOptions(options);
    ProcWordReader reader(arguments, 3);
    ProcWord word;
    while (!ErrorPending() && reader.Next(&word)) {
        const int code = GraphOptionCode(word.name.c_str());
        if (code < 0) {
            Fail(kErrorInvalidGraphOption, word.word);
            break;
        }
        // SIZE takes two arguments and BARFADE, FRAMEAXES and the codes 29 to 39 take their own,
        // so they are handled before the plain on/off call of SetOption, whose false result means
        // the word is not accepted.
        if (code == 12) {
            SetFrameSizeFromText(word.Argument(0), word.Argument(1));
        } else if (code == 25) {
            static const char* const kFades[] = {"NONE", "3D", "DZERO", "LZERO"};
            const vstring fade = word.Argument(0);
            // The position in kFades is the value of the low two bits of barFlags; the other bits
            // are kept. With LZERO, flags of 0x14 become 0x17. A word not in the list changes
            // nothing.
            for (int k = 0; k < 4; ++k)
                if (fade.EqualsChars(kFades[k]))
                    for (Graph* leaf : LeavesOf(this))
                        leaf->attributes->barFlags = static_cast<uint16_t>((leaf->attributes->barFlags & ~0x3) | k);
        } else if (code == 26 || code == 27) {
            SetFrameAxesFromText(word.Argument(0));
        } else if (code >= 29 && code <= 39) {
            SetArgumentOption(code, word);
        } else if (!SetOption(code, word.on ? 1 : 0)) {
            Fail(kErrorInvalidGraphOption, word.word);
            break;
        }
    }
    NotifyChanged(0);
    Relayout();
}

// Runs the option text on the chosen axes of one graph. For a multiple graph RunOnLeaves calls
// this method for the leaves instead, and the parent does nothing more.
void Graph::ExecuteScaleProc(const vstring& arguments, const OptionList& options) {
    if (RunOnLeaves(this, &Graph::ExecuteScaleProc, arguments, options)) return;
    // Only this copy is put in upper case; ParseAxisOptions still gets the text as it was passed
    // in.
    vstring whole(arguments);
    whole.Trim();
    whole.MakeUpperAll();
    if (IsBoxPlotGraph(this) && (whole.EqualsChars("LOG") || whole.EqualsChars("NORM"))) {
        Fail(kErrorIllegalScaleOption, whole.c_str());
        return;
    }
    // Without a recognised axis letter, axes 0, 1 and 2 are set. The top axis, number 3, changes
    // only when it is named.
    int chosen[3] = {0, 1, 2};
    int axisCount = 3;
    // Just the first character of the first option counts, in either case, so "left" and "L" both
    // choose axis 0.
    const char letter = options.count > 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(options.items[0][0]))) : 0;
    const int single = letter == 'L' ? 0 : letter == 'R' ? 1 : letter == 'B' ? 2 : letter == 'T' ? 3 : -1;
    if (single >= 0) {
        chosen[0] = single;
        axisCount = 1;
    }
    // The whole text is parsed again for each axis. An error ends the loop, and axes not yet
    // reached keep their settings.
    for (int k = 0; k < axisCount && !ErrorPending(); ++k) {
        ParseAxisOptions(&attributes->axes[static_cast<size_t>(chosen[k])], arguments, this);
        NotifyChanged(0);
    }
    Relayout();
}

// Reads the words for one axis. Some settings belong to that axis, but those kept in scaleFlags
// belong to the whole graph, so OVERLAP, DUAL, MINOR and the tick placement words act on the graph
// whichever axis was chosen. Running them once per axis is harmless because each run sets the same
// bits.
void Graph::ParseAxisOptions(GraphAxisAttributes* axis, const vstring& text, Graph* graph) {
    ProcWordReader reader(text, 20);
    ProcWord word;
    uint16_t& scaleFlags = graph->attributes->scaleFlags;
    // LABEL passes its switch inverted: bit 0x01 hides the labels, so "-LABEL" sets it. MINOR does
    // the same with scale bit 0x08.
    auto setFlag = [](uint8_t& field, unsigned bit, bool on) { field = static_cast<uint8_t>(on ? field | bit : field & ~bit); };
    auto setScaleFlag = [&scaleFlags](unsigned bit, bool on) {
        scaleFlags = static_cast<uint16_t>(on ? scaleFlags | bit : scaleFlags & ~bit);
    };
    while (!ErrorPending() && reader.Next(&word)) {
        const std::string& name = word.name;
        const bool on = word.on;
        if (name == "LINEAR") axis->scale = 0;
        else if (name == "LINEARZERO") axis->scale = 1;
        else if (name == "LOG") axis->scale = 2;
        else if (name == "NORM") axis->scale = 3;
        else if (name == "RANGE") {
            const vstring first = word.Argument(0);
            const double low = NumberOfText(first), high = NumberOfText(word.Argument(1));
            // The limits count only when the first argument is neither AUTO nor MINMAX. Those two
            // change the mode and leave the stored limits as they were.
            if (first.EqualsChars("AUTO")) {
                axis->rangeMode = 0;
            } else if (first.EqualsChars("MINMAX")) {
                axis->rangeMode = 1;
            } else if (!IsNA(low) && !IsNA(high)) {
                // Mode 2 needs both numbers; "RANGE" with one usable limit takes the error branch
                // and keeps the old mode and limits.
                axis->rangeMode = 2;
                axis->lowerLimit = low;
                axis->upperLimit = high;
            } else {
                Fail(kErrorIllegalScaleOption, word.word);
            }
        } else if (name == "GRID") setFlag(axis->flags, 0x04, on);
        else if (name == "ZEROLINE") setFlag(axis->flags, 0x02, on);
        else if (name == "TICKSOUT") axis->tickMarks = 0;
        else if (name == "TICKSIN") axis->tickMarks = 1;
        else if (name == "TICKSBOTH") axis->tickMarks = 2;
        else if (name == "TICKSNONE") axis->tickMarks = 3;
        else if (name == "LABEL") setFlag(axis->flags, 0x01, !on);
        else if (name == "FONT") ParseFontOptions(graph, word.arguments.data(), 20, &axis->labelFont);
        else if (name == "OVERLAP") setScaleFlag(0x20, on);
        else if (name == "INVERT") setFlag(axis->flags, 0x08, on);
        else if (name == "DUAL" || name == "MIRROR") setScaleFlag(0x01, on);
        else if (name == "UNITS") ParseAxisUnits(axis, word.Argument(0));
        else if (name == "FORMAT") ParseAxisNumberFormat(axis, word.arguments.data(), 20);
        else if (name == "MINOR") setScaleFlag(0x08, !on);
        else if (name == "TEXTCOLOR") axis->textColor = ParseGraphColor(word.arguments.data());
        else if (name == "TICKSBTW") setScaleFlag(0x02, true);
        else if (name == "TICKSON") setScaleFlag(0x02, false);
        else if (name == "ANGLE") ParseAxisLabelAngle(axis, word.Argument(0));
        else Fail(kErrorIllegalScaleOption, word.word);
    }
}

// Reads date label words into the attributes of one graph, with leaves handled through RunOnLeaves
// as in ExecuteScaleProc.
void Graph::ExecuteDateLabelProc(const vstring& arguments, const OptionList& options) {
    Relayout();
    if (RunOnLeaves(this, &Graph::ExecuteDateLabelProc, arguments, options)) return;
    ProcWordReader reader(arguments, 4);
    ProcWord word;
    uint16_t& scaleFlags = attributes->scaleFlags;
    while (!ErrorPending() && reader.Next(&word)) {
        if (word.name == "MINOR") {
            // The bit means "off", so switching MINOR on clears it. It is the same bit 0x08 that
            // the MINOR word of SCALE writes, and the later of the two procedures wins.
            scaleFlags = static_cast<uint16_t>(word.on ? scaleFlags & ~0x08 : scaleFlags | 0x08);
        } else if (word.name == "SPAN") {
            // SPAN is inverted in the same way, with bit 0x10 set when it is off.
            scaleFlags = static_cast<uint16_t>(word.on ? scaleFlags & ~0x10 : scaleFlags | 0x10);
        } else if (word.name == "FORMAT") {
            // The picture keeps its letter case: month names and the like read it.
            const vstring format = word.TypedArgument(0);
            const int n = format.Length();
            // The limit leaves one byte for the closing zero. An empty or too long picture is
            // passed over without an error, and format mode stays as it was.
            if (n >= 1 && n < static_cast<int>(sizeof attributes->dateFormat)) {
                // Clearing first supplies the closing zero and removes the tail of a longer
                // earlier picture.
                std::memset(attributes->dateFormat, 0, sizeof attributes->dateFormat);
                std::memcpy(attributes->dateFormat, format.c_str(), static_cast<size_t>(n));
                attributes->formatMode = 9;
            }
        } else if (word.name == "INTERVAL") {
            // The row number is the stored interval code, so the rows must keep their order:
            // "QUARTER" and "Q" both give 5.
            static const char* const kIntervals[][2] = {{"AUTO", "A"}, {"ENDS", "E"}, {"ALL", "EVERY"}, {"OBS", "O"},
                                                        {"YEAR", "Y"}, {"QUARTER", "Q"}, {"MONTH", "M"}};
            const vstring unit = word.Argument(0);
            int code = -1;
            for (int k = 0; k < 7 && code < 0; ++k)
                if (unit.EqualsChars(kIntervals[k][0]) || unit.EqualsChars(kIntervals[k][1])) code = k;
            if (code < 0) {
                Fail(kErrorIllegalDateScaleOption, word.word);
                break;
            }
            attributes->labelInterval = static_cast<uint8_t>(code);
            // The step is optional: NA leaves the stored step alone, while zero or a negative
            // number is an error.
            const double step = NumberOfText(word.Argument(1));
            if (!IsNA(step)) {
                if (step <= 0) {
                    Fail(kErrorIllegalDateScaleOption, word.word);
                    break;
                }
                attributes->intervalStep = ClampToInt32(step);
            }
            // The anchor text has room for 15 characters; a longer one is cut there.
            const vstring anchor = word.TypedArgument(2);
            if (!anchor.IsEmpty()) {
                const size_t room = sizeof attributes->intervalText - 1;
                // The buffer is zeroed and one byte is kept back, because strncpy adds no closing
                // zero when the text fills the room.
                std::memset(attributes->intervalText, 0, sizeof attributes->intervalText);
                std::strncpy(attributes->intervalText, anchor.c_str(), room);
            }
        } else {
            // No break is needed here, since the loop condition sees the pending error before the
            // next word is read.
            Fail(kErrorIllegalDateScaleOption, word.word);
        }
    }
    NotifyChanged(0);
}
