// The numbered options of a graph's attribute set.
#include "graph/graph_attributes.h"

// Maps an option number and its value onto fields, flag bits and setters of the attribute set. It
// returns 1 once the option is applied and 0 for a code outside 0 to 45, a refused negative value
// or a code with no case here. Flag options use only whether the value is positive, while 16 and
// 17 store bits of it.
int GrAttributes::SetOption(int code, int value) {
    if (code < 0 || code > 45) return 0;
    int on = value > 0;
    // The options that store a flag refuse a negative value; the line and
    // connect modes, the label choices and the kind ignore it.
    bool needsNonNegative = code <= 3 || code == 10 || code == 11 || code == 13 || code == 14 || code == 15 ||
                            code == 17 || (code >= 22 && code <= 24) || code == 28 || (code >= 40 && code <= 44);
    if (needsNonNegative && value < 0) return 0;
    switch (code) {
    case 0: frameCode = on ? 1 : 0; return 1;
    case 1: horizontalIndent = on ? 1 : 0; return 1;
    case 2: SetBit(attributeFlags, 0x0010, on); return 1;
    case 3: {
        uint32_t type = on ? typePairs[0].type | 0x2000u : typePairs[0].type & ~0x2000u;
        typePairs[0].type = type;
        return 1;
    }
    case 4: solidLines = 0; patterns = 0; return 1;
    case 5: solidLines = 1; patterns = 0; return 1;
    case 6: solidLines = 0; patterns = 1; return 1;
    case 7:
        // Labels above and inside exclude each other, so switching one on first clears the other;
        // switching it off leaves the other alone.
        if (on) SetBarLabelsInside(0);
        SetBarLabelsAbove(on);
        return 1;
    case 8:
        if (on) SetBarLabelsAbove(0);
        SetBarLabelsInside(on);
        return 1;
    case 9: SetBarLabelsAbove(0); SetBarLabelsInside(0); return 1;
    case 10: SetBarSpace(on); return 1;
    case 11: SetPieLabels(on); return 1;
    case 13: SetLegendShown(on); return 1;
    case 14: SetBit(scaleFlags, 0x01, on); return 1;
    case 15: SetBit(scaleFlags, 0x20, on); return 1;
    case 16:
        // Replaces only bits 20 to 27 and ignores the rest of the value: 0x00300005 stores
        // 0x00300000, and 5 alone clears the field.
        typePairs[0].type = (typePairs[0].type & ~0x0FF00000u) | (static_cast<uint32_t>(value) & 0x0FF00000u);
        return 1;
    case 17:
        typePairs[0].type |= 0x4000u;
        // Stores the value itself, not the flag: 3 becomes 0x13, and 0 still becomes 0x10.
        for (GraphElementStyle& element : elements) element.kind = static_cast<uint8_t>(value | 0x10);
        return 1;
    case 18: connectMode = 1; return 1;
    case 19: connectMode = 2; return 1;
    case 20: connectMode = 0; return 1;
    case 21: connectMode = 4; return 1;
    case 22: SetOutlineBars(on); return 1;
    case 23: SetOutlineArea(on); return 1;
    case 24: SetOutlineBand(on); return 1;
    // The setter takes the opposite sense, so the flag is inverted.
    case 28: SetBackgroundOff(!on); return 1;
    case 40: axes[0].SetGrid(on); return 1;
    case 41: axes[1].SetGrid(on); return 1;
    case 42: axes[2].SetGrid(on); return 1;
    case 43: axes[3].SetGrid(on); return 1;
    case 44: axes[2].SetGrid(on); return 1;
    case 45: connectMode = 0; return 1;
    default:
        // 12, 25 to 27 and 29 to 39: the graph procedures handle these themselves.
        return 0;
    }
}
