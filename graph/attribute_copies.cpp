// Selective copies between attribute sets: the groups of settings that each mask bit carries.
#include <algorithm>

#include "core/numbers/na.h"
#include "graph/graph_attributes.h"

namespace {

// Copies settings from one graph attribute set to another, group by group, as the bits of a mask
// ask. The first of the two public methods respects the destination's userSetMask, which holds
// some groups back, and handles templates by calling itself with fixed masks; the second is a
// narrower copy that never looks at userSetMask and gives some bits a different meaning. Groups
// run in a fixed order, so where two of them write the same field the later one wins. Both methods
// bring the destination's elements up to the source's count before copying per-element settings,
// and elements beyond that count stay as they were.
bool Has(uint32_t mask, uint32_t bit) { return (mask & bit) != 0; }

// The limits of an axis: a multiple graph's own limits mean nothing (its
// members keep theirs), and a multiple source's NA limit is no value to copy.
void CopyLimits(const GrAttributes& source, GrAttributes& destination, GraphAxisAttributes& to,
                const GraphAxisAttributes& from) {
    // The destination is tested first, so when both sets are multiple the result is still NA for
    // both limits, whatever the source holds.
    if (destination.IsMultiple()) {
        to.lowerLimit = NA;
        to.upperLimit = NA;
        return;
    }
    // Each limit is judged separately: a multiple source with limits 0 and NA, copied over 10 and
    // 100, gives 0 and 100.
    if (source.IsMultiple()) {
        if (!IsNA(from.lowerLimit)) to.lowerLimit = from.lowerLimit;
        if (!IsNA(from.upperLimit)) to.upperLimit = from.upperLimit;
        return;
    }
    // Between two single graphs NA is copied as well, which clears a limit the destination had.
    to.lowerLimit = from.lowerLimit;
    to.upperLimit = from.upperLimit;
}

// Replaces scaleFlags whole, including the bits 0x21 that the 0x40000 group of CopySelected sets
// by themselves; when both groups are asked for in one call, this later copy decides them.
void CopyDateLabels(const GrAttributes& s, GrAttributes& d) {
    d.labelInterval = s.labelInterval;
    std::copy(std::begin(s.intervalText), std::end(s.intervalText), d.intervalText);
    d.intervalStep = s.intervalStep;
    std::copy(std::begin(s.dateFormat), std::end(s.dateFormat), d.dateFormat);
    d.formatMode = s.formatMode;
    d.spareLabelByte = s.spareLabelByte;
    d.scaleFlags = s.scaleFlags;
}

// Mask bit 26 narrows the copy to flag 0x4000: with 0x0013 here and 0x4020 in the source the
// result is 0x4013, while without that bit it is 0x4020.
void CopyBarFlags(const GrAttributes& s, GrAttributes& d, uint32_t mask) {
    if (Has(mask, 1u << 26)) d.barFlags = static_cast<uint16_t>((d.barFlags & ~0x4000u) | (s.barFlags & 0x4000u));
    else d.barFlags = s.barFlags;
}

// Leaves the element's fill, name, axis and kind alone, since other mask bits carry those.
void CopyLineStyle(const GraphElementStyle& from, GraphElementStyle& to) {
    to.color = from.color;
    to.linePattern = from.linePattern;
    to.symbol = from.symbol;
    to.lineWidth = from.lineWidth;
    to.symbolSize = from.symbolSize;
}

void CopyFillStyle(const GraphElementStyle& from, GraphElementStyle& to) {
    to.fillColor = from.fillColor;
    to.fillGray = from.fillGray;
    to.fillHatch = from.fillHatch;
}

// The kind of graph sits in bits 20 to 27 of the first pair's type, so 0x00500000 shifted right by
// 20 gives 5, a box plot.
bool IsBoxPlot(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) == 5; }

}  // namespace

// Applies the groups in mask to this set. userSetMask is only read, so locks stay in force after
// the copy. Copying a set onto itself does nothing.
void GrAttributes::CopySelected(const GrAttributes& source, uint32_t mask) {
    if (&source == this) return;
    if (Has(mask, 0x80000)) {
        // A template is applied alone; the legend flags are the graph's own.
        uint8_t keptLegendFlags = legendFlags;
        // Only the low four bits count: an arrangement of 0x13 gives mode 3. Modes 3 and 4 drop
        // bit 0x2, so line styles stay the destination's. Both masks leave out 0x80000, which ends
        // the recursion, and also 0x20 and 0x200, so graph types and the view arrangement are not
        // taken from a template.
        int mode = source.viewArrangement & 0xF;
        CopySelected(source, mode == 3 || mode == 4 ? 0x820FDDDu : 0x820FDDFu);
        // Restored only after the nested copy, because that copy decides which element names to
        // take by the template's own legend flags.
        legendFlags = keptLegendFlags;
        // Has to follow the copy from the template: the defaults then replace the legend
        // placement, axis scales and range modes that copy brought in. In the other order the
        // template's values would win.
        CopySelected(GlobalGraphDefaults(), 0x40000);
        connectMode = source.connectMode;
        return;
    }
    // A single bit in either word locks the whole set for the axis settings below; the narrower
    // tests look at individual bits of the first word.
    const bool unlocked = userSetMask[0] == 0 && userSetMask[1] == 0;
    const bool indentsLocked = (userSetMask[0] & 0x30) != 0;
    if (Has(mask, 0x40000)) {
        legendX = source.legendX;
        legendY = source.legendY;
        legendPosition = source.legendPosition;
        legendBoxed = source.legendBoxed;
        legendColumns = source.legendColumns;
        // Only bits 0x01 and 0x20 come from the source: 0x47 here with 0x20 there gives 0x46 |
        // 0x20 = 0x66.
        scaleFlags = static_cast<uint16_t>((scaleFlags & ~0x21u) | (source.scaleFlags & 0x21u));
        for (size_t a = 0; a < axes.size(); ++a) {
            GraphAxisAttributes& to = axes[a];
            const GraphAxisAttributes& from = source.axes[a];
            to.scale = from.scale;
            to.rangeMode = from.rangeMode;
            to.rangeOption = from.rangeOption;
            // Bit 0x01 is held back here and taken from the source below, together with the tick
            // marks, only when nothing is locked.
            to.flags = static_cast<uint8_t>((to.flags & 0x01) | (from.flags & ~0x01));
            if (unlocked) {
                to.tickMarks = from.tickMarks;
                to.flags = static_cast<uint8_t>((to.flags & ~0x01) | (from.flags & 0x01));
                to.effectiveAngle = from.effectiveAngle;
                to.labelAngle = from.labelAngle;
                to.textColor = from.textColor;
                to.labelFont = from.labelFont;
            }
        }
    }
    if (Has(mask, 0x200)) viewArrangement = source.viewArrangement;
    if (Has(mask, 0x1)) {
        // With lock bit 0x02 the low four flags stay, along with the frame size: 0x1235 here and
        // 0xABCA in the source give 0xABC5. Without it keep is 0 and the source's flags replace
        // them all.
        uint16_t keep = (userSetMask[0] & 0x02) ? 0x000F : 0x0000;
        attributeFlags = static_cast<uint16_t>((attributeFlags & keep) | (source.attributeFlags & ~keep));
        if (!(userSetMask[0] & 0x02)) {
            frameHeight = source.frameHeight;
            frameWidth = source.frameWidth;
        }
        if (!(userSetMask[0] & 0x04)) frameCode = source.frameCode;
        if (!indentsLocked) {
            horizontalIndent = source.horizontalIndent;
            verticalIndent = source.verticalIndent;
        }
        backgroundColor = source.backgroundColor;
        plotFillColor = source.plotFillColor;
        frameColor = source.frameColor;
        gridColor = source.gridColor;
        gridLinePattern = source.gridLinePattern;
        gridLineWidth = source.gridLineWidth;
        frameLineWidth = source.frameLineWidth;
        // Passes on the grid bit 0x04 alone, so the other axis flags are untouched by this group.
        for (size_t a = 0; a < axes.size(); ++a) axes[a].SetGrid((source.axes[a].flags & 0x04) != 0);
    }
    if (Has(mask, 0x1000) && !indentsLocked) {
        horizontalIndent = source.horizontalIndent;
        verticalIndent = source.verticalIndent;
    }
    // Elements the source holds exist on both sides before any per-element group applies.
    if (Has(mask, 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x400000)) {
        // The loops below index elements directly up to the source's count, so a group that
        // touches elements must have its bit in this test.
        for (int n = 0; n < source.ElementCount(); ++n) GetElement(n, 1);
    }
    const int elementCount = source.ElementCount();
    if (Has(mask, 0x2)) {
        solidLines = source.solidLines;
        patterns = source.patterns;
        dataLabelFont = source.dataLabelFont;
        for (int n = 0; n < elementCount; ++n) CopyLineStyle(source.elements[static_cast<size_t>(n)], elements[static_cast<size_t>(n)]);
    }
    if (Has(mask, 0x4)) {
        CopyBarFlags(source, *this, mask);
        for (int n = 0; n < elementCount; ++n) CopyFillStyle(source.elements[static_cast<size_t>(n)], elements[static_cast<size_t>(n)]);
    }
    if (Has(mask, 0x10)) {
        // Mask bit 20 keeps the destination's own bit 0x02: 0x02 here and 0x05 in the source give
        // 0x07.
        if (Has(mask, 1u << 20)) legendFlags = static_cast<uint8_t>((legendFlags & 0x02) | (source.legendFlags & ~0x02));
        else legendFlags = source.legendFlags;
        legendX = source.legendX;
        legendY = source.legendY;
        legendPosition = source.legendPosition;
        legendBoxed = source.legendBoxed;
        legendColumns = source.legendColumns;
        legendFont = source.legendFont;
        legendTextColor = source.legendTextColor;
        legendFillColor = source.legendFillColor;
        legendFrameColor = source.legendFrameColor;
        // Read after legendFlags was updated, so it reflects the result of the copy and not the
        // earlier state.
        const bool shared = (legendFlags & 0x02) != 0;
        const bool eitherMultiple = IsMultiple() || source.IsMultiple();
        for (int n = 0; n < elementCount; ++n) {
            const GraphElementStyle& from = source.elements[static_cast<size_t>(n)];
            GraphElementStyle& to = elements[static_cast<size_t>(n)];
            // Without mask bit 21 even an empty source name is copied and blanks the old one. With
            // it, a name is copied only when the shared flag is set and the source name is not
            // empty.
            bool copyName = !Has(mask, 1u << 21) || (shared && !from.name.empty());
            // A multiple graph on either side adds two conditions: the shared flag, and a
            // nameState of 0 here. That is the state before this call, as the 0x400000 group
            // copies nameState last.
            if (eitherMultiple) copyName = copyName && shared && to.nameState == 0;
            if (copyName) to.name = from.name;
        }
    }
    if (Has(mask, 0x8)) {
        CopyDateLabels(source, *this);
        const bool keepRanges = Has(mask, 1u << 25);
        for (size_t a = 0; a < axes.size(); ++a) {
            GraphAxisAttributes& to = axes[a];
            const GraphAxisAttributes& from = source.axes[a];
            to.labelFont = from.labelFont;
            to.textColor = from.textColor;
            to.effectiveAngle = from.effectiveAngle;
            to.labelAngle = from.labelAngle;
            // Fonts, colors and angles above are copied even to a locked set; scales, limits,
            // flags and number formats are not.
            if (unlocked) {
                if (!keepRanges) {
                    to.scale = from.scale;
                    to.rangeMode = from.rangeMode;
                    to.rangeOption = from.rangeOption;
                    CopyLimits(source, *this, to, from);
                }
                to.flags = from.flags;
                to.tickMarks = from.tickMarks;
                to.unitsAndDecimals = from.unitsAndDecimals;
                to.prefix = from.prefix;
                to.suffix = from.suffix;
            }
        }
        // Axis assignments of elements follow the ranges under mask bit 25, but unlike the axis
        // ranges they are copied even when the set is locked.
        if (!keepRanges) {
            for (int n = 0; n < elementCount; ++n) {
                elements[static_cast<size_t>(n)].effectiveAxis = source.elements[static_cast<size_t>(n)].effectiveAxis;
                elements[static_cast<size_t>(n)].requestedAxis = source.elements[static_cast<size_t>(n)].requestedAxis;
            }
        }
    }
    if (Has(mask, 0x800)) {
        shadeColor = source.shadeColor;
        lineColor = source.lineColor;
        linePattern = source.linePattern;
        lineWidth = source.lineWidth;
        textFrameColor = source.textFrameColor;
        textFillColor = source.textFillColor;
        textColor = source.textColor;
        textFont = source.textFont;
    }
    if (Has(mask, 0x20)) {
        // If either side is a box plot, the pairs, layers and factor options stay as they are; the
        // settings after this block are copied regardless.
        if (!IsBoxPlot(*this) && !IsBoxPlot(source)) {
            // Bit for bit: a pair's words are never read as numbers.
            size_t count = std::max<size_t>(source.typePairs.size(), 1);
            // Grows but never shrinks: with one pair in the source and three here, the second and
            // third remain.
            if (typePairs.size() < count) typePairs.resize(count);
            std::copy(source.typePairs.begin(), source.typePairs.begin() + static_cast<long>(count), typePairs.begin());
            // Each set owns its layers and options, so they are duplicated and not shared; a
            // source without them clears the destination's.
            statLayers = source.statLayers ? source.statLayers->Clone() : nullptr;
            factorOptions = source.factorOptions ? std::make_unique<ByCreateOpt>(*source.factorOptions) : nullptr;
        }
        connectMode = source.connectMode;
        creationParameter = source.creationParameter;
        for (int n = 0; n < elementCount; ++n) elements[static_cast<size_t>(n)].kind = source.elements[static_cast<size_t>(n)].kind;
        creationOptions = source.creationOptions ? std::make_unique<BoxPlotOptions>(*source.creationOptions) : nullptr;
        categoryMethod = source.categoryMethod;
        categoryTolerance = source.categoryTolerance;
    }
    // Carries the category settings without the graph types, which is how the template masks,
    // lacking 0x20, still bring them.
    if (Has(mask, 0x8000000)) {
        categoryMethod = source.categoryMethod;
        categoryTolerance = source.categoryTolerance;
    }
    if (Has(mask, 0x40)) connectMode = source.connectMode;
    if (Has(mask, 0x400000)) {
        for (int n = 0; n < elementCount; ++n) elements[static_cast<size_t>(n)].nameState = source.elements[static_cast<size_t>(n)].nameState;
    }
}

// Copies smaller groups with no regard to userSetMask. Bit 0x8 here means ranges, limits and axis
// assignments; date labels, angles, and axis flags with tick marks have bits of their own
// (0x1000000, 0x10000000 and 0x20000000). Templates and legends are not handled.
void GrAttributes::CopySelectedCompact(const GrAttributes& source, uint32_t mask) {
    if (&source == this) return;
    if (Has(mask, 0x200)) viewArrangement = source.viewArrangement;
    if (Has(mask, 0x40000000)) frameCode = source.frameCode;
    // Takes over the single flag 0x0002: 0x0001 here and 0xFF02 in the source give 0x0003.
    if (Has(mask, 0x80000000)) attributeFlags = static_cast<uint16_t>((attributeFlags & ~0x0002u) | (source.attributeFlags & 0x0002u));
    if (Has(mask, 0x1000)) {
        horizontalIndent = source.horizontalIndent;
        verticalIndent = source.verticalIndent;
    }
    // Bit 0x100 belongs in this test because it writes to the first element, which may not exist
    // here yet.
    if (Has(mask, 0x2 | 0x4 | 0x8 | 0x100)) {
        for (int n = 0; n < source.ElementCount(); ++n) GetElement(n, 1);
    }
    const int elementCount = source.ElementCount();
    if (Has(mask, 0x2)) {
        solidLines = source.solidLines;
        patterns = source.patterns;
        for (int n = 0; n < elementCount; ++n) CopyLineStyle(source.elements[static_cast<size_t>(n)], elements[static_cast<size_t>(n)]);
    } else if (Has(mask, 0x100) && elementCount > 0) {
        elements[0].symbolSize = source.elements[0].symbolSize;
    }
    if (Has(mask, 0x4)) {
        CopyBarFlags(source, *this, mask);
        for (int n = 0; n < elementCount; ++n) CopyFillStyle(source.elements[static_cast<size_t>(n)], elements[static_cast<size_t>(n)]);
    }
    if (Has(mask, 0x1000000)) CopyDateLabels(source, *this);
    for (size_t a = 0; a < axes.size(); ++a) {
        GraphAxisAttributes& to = axes[a];
        const GraphAxisAttributes& from = source.axes[a];
        if (Has(mask, 0x10000000)) {
            to.effectiveAngle = from.effectiveAngle;
            to.labelAngle = from.labelAngle;
        }
        if (Has(mask, 0x8)) {
            to.rangeMode = from.rangeMode;
            to.rangeOption = from.rangeOption;
            CopyLimits(source, *this, to, from);
            to.scale = from.scale;
        }
        if (Has(mask, 0x20000000)) {
            to.flags = from.flags;
            to.tickMarks = from.tickMarks;
        }
    }
    if (Has(mask, 0x8)) {
        for (int n = 0; n < elementCount; ++n) {
            elements[static_cast<size_t>(n)].effectiveAxis = source.elements[static_cast<size_t>(n)].effectiveAxis;
            elements[static_cast<size_t>(n)].requestedAxis = source.elements[static_cast<size_t>(n)].requestedAxis;
        }
    }
    if (Has(mask, 0x40)) connectMode = source.connectMode;
}
