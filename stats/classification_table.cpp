// Printing a labelled classification into an output table: the two-way
// layout of one block per combination of the layer dimensions and the list
// layout of one row per cell.
#include "stats/classification_table.h"

#include <algorithm>
#include <string>

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"
#include "stats/classifier.h"

namespace {

// The quantities of the two-way layout.
struct TwoWay {
    int s0 = 0, s1 = 0;
    int blocks = 0;   // B
    int titles = 0;   // h
    int header = 0;   // o
    int perCategory = 0;  // mm
    int categoryRows = 0; // R
    // The height includes the extra rows and the gap after the block, so block b starts at first +
    // b x height.
    int height = 0;       // L
};

bool UsesTwoWay(const LabelledClassifier& c, const TabulationLayout& layout) {
    return layout.listLayout == 0 && c.DimensionCount() >= 2;
}

TwoWay TwoWayOf(const LabelledClassifier& c, const TabulationLayout& layout) {
    TwoWay w;
    const int m = layout.statistics;
    w.s0 = c.CategoryCount(0);
    w.s1 = c.CategoryCount(1);
    if (layout.layerMargins) {
        // The margin table is a product of (count + 1) factors, so the division is exact. Counts
        // 2, 3 and 2 give 36 positions, 12 per block, hence 3 blocks, the last for the layer
        // margin; without layer margins it is 12 / 6 = 2.
        const int per = (w.s0 + 1) * (w.s1 + 1);
        w.blocks = per > 0 ? c.MarginCellCount() / per : 0;
    } else {
        const int per = w.s0 * w.s1;
        w.blocks = per > 0 ? c.CellCount() / per : 0;
    }
    w.titles = w.blocks > 1 ? 4 : 0;
    // One statistic still gets two header rows, because the name of dimension 1 stands in the row
    // above its category labels. With more, the m statistic names fill the header.
    w.header = m == 0 ? 0 : (m == 1 ? 2 : m);
    w.perCategory = m + (m > 1 ? 1 : 0);
    w.categoryRows = w.s0 + (layout.rowMargin ? 1 : 0);
    // The last category needs no blank row after it, hence the final 1 taken off. With 4 category
    // rows, 2 statistics, titles and a gap of 2: 4 x 3 + 2 + 0 + 2 + 4 - 1 = 19.
    w.height = (m == 0 ? 0 : w.categoryRows * w.perCategory) + layout.rowsBetweenBlocks + layout.extraRows +
               w.header + w.titles - (m > 1 ? 1 : 0);
    return w;
}

// The place of layer dimension d (2 up) in block b: margin radix with layer
// margins, cell radix without.
int LayerPlace(const LabelledClassifier& c, const TabulationLayout& layout, int block, int d) {
    // Dividing by the radix of each earlier layer dimension leaves the place of d lowest. With
    // layer margins and layer counts 2 and 3, block 5 gives 5 % 3 = 2, the margin, for dimension 2
    // and 5 / 3 = 1 for dimension 3.
    int rest = block;
    for (int e = 2; e < d; ++e) rest /= c.CategoryCount(e) + (layout.layerMargins ? 1 : 0);
    return rest % (c.CategoryCount(d) + (layout.layerMargins ? 1 : 0));
}

// The block number in the layout of cell block cb (cell radix over
// dimensions 2 up).
int LayoutBlockOfCellBlock(const LabelledClassifier& c, const TabulationLayout& layout, int cellBlock) {
    if (!layout.layerMargins) return cellBlock;
    int block = 0, q = 1;
    for (int d = 2; d < c.DimensionCount(); ++d) {
        // Each place is read with radix count and written with radix count + 1, which skips the
        // blocks at a margin. With layer counts 2 and 3, cell block 3 has places 1 and 1 and
        // becomes 1 + 1 x 3 = 4.
        block += (cellBlock % c.CategoryCount(d)) * q;
        cellBlock /= c.CategoryCount(d);
        q *= c.CategoryCount(d) + 1;
    }
    return block;
}

vstring LabelText(const LabelledClassifier& c, int d, int code) {
    return vstring(c.Label(d, code).GetText());
}

}  // namespace

int LabelledClassifier::TableRowCount(const TabulationLayout& layout) const {
    if (UsesTwoWay(*this, layout)) {
        if (layout.statistics == 0 && layout.extraRows == 0) return 0;
        const TwoWay w = TwoWayOf(*this, layout);
        // The gap after the last block is not part of the table: 3 blocks of 19 rows with a gap of
        // 2 take 55.
        return w.blocks * w.height - layout.rowsBetweenBlocks;
    }
    if (layout.statistics == 0) return 0;
    return 1 + (layout.listMargins ? MarginCellCount() : CellCount());
}

int LabelledClassifier::TableColumnCount(const TabulationLayout& layout) const {
    if (UsesTwoWay(*this, layout)) {
        if (layout.statistics == 0 && layout.extraRows == 0) return 0;
        return CategoryCount(1) + 2 + (layout.columnMargin ? 1 : 0);
    }
    return layout.statistics == 0 ? 0 : DimensionCount() + layout.statistics;
}

int LabelledClassifier::BlockTailRow(const TabulationLayout& layout, int layerPosition) const {
    if (!UsesTwoWay(*this, layout)) return -1;
    const TwoWay w = TwoWayOf(*this, layout);
    int block = layerPosition;
    // Blocks are numbered in cell radix here, so the position is re-coded, the inverse of
    // LayoutBlockOfCellBlock. With layer counts 2 and 3, position 4 has places 1 and 1 and becomes
    // 1 + 1 x 2 = 3.
    if (!layout.layerMargins) {
        block = 0;
        int rest = layerPosition, p = 1;
        for (int d = 2; d < DimensionCount(); ++d) {
            const int place = rest % (CategoryCount(d) + 1);
            rest /= CategoryCount(d) + 1;
            if (place == CategoryCount(d)) return -1;
            block += place * p;
            p *= CategoryCount(d);
        }
    }
    // Counted back from the end of the block, where the extra rows come just before the gap.
    return w.height * (block + 1) - layout.extraRows - layout.rowsBetweenBlocks;
}

void LabelledClassifier::WriteTableLabels(DenseTable& table, int first, const TabulationLayout& layout) const {
    if (ErrorPending()) return;
    const int m = layout.statistics;
    const int k = DimensionCount();
    if (!UsesTwoWay(*this, layout)) {
        if (m == 0) return;
        for (int i = 0; i < k; ++i)
            table.SetTextAndFlags(k - 1 - i, first, vstring(DimensionName(i).c_str()), TabulationLayout::kCentre);
        const int rows = layout.listMargins ? MarginCellCount() : CellCount();
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < k; ++i) {
                // The stride is the number of consecutive rows on which dimension i keeps its
                // place, so a run starts where r is a multiple of it. Dimension 0 has stride 1 and
                // is labelled on every row.
                const int run = layout.listMargins ? MarginStride(i) : Stride(i);
                if (layout.labelsOncePerRun && r % run != 0) continue;
                // The place reaches the category count only with list margins, whose radix has one
                // more place. No label exists there, so the margin text is used.
                const int place = (r / run) % (CategoryCount(i) + (layout.listMargins ? 1 : 0));
                const vstring text = place == CategoryCount(i) ? vstring(layout.marginText.c_str())
                                                               : LabelText(*this, i, place);
                table.SetTextAndFlags(k - 1 - i, first + 1 + r, text, TabulationLayout::kCentre);
            }
        }
        for (int col = 0; col < k + m; ++col) table.AddCellFlagsAt(col, first, 0x10);
        for (int r = first; r < first + TableRowCount(layout); ++r) table.AddCellFlagsAt(k - 1, r, 0x80);
        table.AddCellFlagsAt(k - 1, first, 0x90);
        return;
    }
    if (m == 0 && layout.extraRows == 0) return;
    const TwoWay w = TwoWayOf(*this, layout);
    for (int b = 0; b < w.blocks && !ErrorPending(); ++b) {
        const int top = first + b * w.height;
        if (w.blocks > 1) {
            std::string condition;
            for (int d = 2; d < k; ++d) {
                const int place = LayerPlace(*this, layout, b, d);
                // A dimension at its margin puts no condition on the block; when all of them are
                // there, the title calls the table unconditional.
                if (place == CategoryCount(d)) continue;
                if (!condition.empty()) condition += ", ";
                condition += DimensionName(d) + "=" + LabelText(*this, d, place).c_str();
            }
            std::string title = "Table " + std::to_string(b + 1) +
                                (condition.empty() ? ": Unconditional table:"
                                                   : ": Conditional table for " + condition + ":");
            // row is read back after the call, and row - top + 1 is taken as the number of title
            // lines. A one-line title leaves rows top + 2 and top + 3 to style, a two-line title
            // only top + 3.
            int row = top;
            table.WriteWrappedText(row, vstring(title.c_str()));
            if (row - top + 1 < 3)
                for (int r = row + 2; r < top + 4; ++r) table.SetRowStyle(r, 16);
        }
        if (m == 0) continue;
        const int labelRow = top + w.titles + w.header - 1;
        const int span = w.s1 + (layout.columnMargin ? 1 : 0);
        // An odd span gives the middle value column, 1 for a span of 3; an even one gives the
        // column just right of the middle, 2 for a span of 4. From a span of 18 the name goes over
        // the first value column instead.
        int nameColumn = span / 2;
        unsigned nameFlags = span % 2 ? TabulationLayout::kRight : TabulationLayout::kCentre;
        if (nameColumn > 8) {
            nameColumn = 0;
            nameFlags = TabulationLayout::kRight;
        }
        table.SetTextAndFlags(nameColumn + 2, labelRow - 1, vstring(DimensionName(1).c_str()), nameFlags);
        for (int j = 0; j < w.s1; ++j) table.SetTextAndFlags(j + 2, labelRow, LabelText(*this, 1, j), 18);
        if (layout.columnMargin) table.SetTextAndFlags(w.s1 + 2, labelRow, vstring(layout.marginText.c_str()), 18);
        const int bodyEnd = top + w.height - layout.extraRows - layout.rowsBetweenBlocks;
        // This has to come before the category labels, which go into some of the same cells of
        // column 1.
        for (int r = top + w.titles; r < bodyEnd; ++r) table.SetTextCharsAndFlags(1, r, "", 130);
        table.SetTextCharsAndFlags(1, labelRow, "", 144);
        const int firstCategoryRow = top + w.titles + w.header;
        const int r = w.categoryRows;
        // Puts the name of dimension 0 about halfway down the body. With 3 rows per category, 5
        // category rows give 3 x 2 = 6, the start of the middle one, and 4 give 3 x 1 + 1 = 4.
        // Without category rows the offset is negative and becomes 0.
        int offset = r % 2 ? w.perCategory * ((r + 1) / 2 - 1) : w.perCategory * (r / 2 - 1) + w.perCategory / 2;
        if (offset >= 25 || offset < 0) offset = 0;
        table.SetTextAndFlags(0, firstCategoryRow + offset, vstring(DimensionName(0).c_str()), 0);
        for (int i = 0; i < w.s0; ++i) {
            const int kind = Label(0, i).kind;
            const unsigned flags = kind == CategoryLabel::kPlainNumber || kind == CategoryLabel::kText ? 128 : 132;
            table.SetTextAndFlags(1, firstCategoryRow + i * w.perCategory, LabelText(*this, 0, i), flags);
        }
        if (layout.rowMargin) {
            const int kind = w.s0 > 0 ? Label(0, 0).kind : CategoryLabel::kText;
            const unsigned flags = kind == CategoryLabel::kPlainNumber || kind == CategoryLabel::kText ? 128 : 132;
            table.SetTextAndFlags(1, firstCategoryRow + w.s0 * w.perCategory, vstring(layout.marginText.c_str()),
                                  flags);
        }
    }
}

void LabelledClassifier::WriteCellValues(DenseTable& table, int first, const TabulationLayout& layout,
                                         const std::vector<double>& values, int s, double numberFormat,
                                         const char* name) const {
    if (ErrorPending() || layout.statistics == 0) return;
    const int m = layout.statistics;
    const int k = DimensionCount();
    if (!UsesTwoWay(*this, layout)) {
        table.SetTextCharsAndFlags(k + s, first, name, 18);
        for (int cell = 0; cell < CellCount(); ++cell) {
            // With list margins the rows are margin positions, so the cells are spread out by
            // MarginIndex and the margin rows between them are left untouched.
            const int row = first + 1 + (layout.listMargins ? MarginIndex(cell) : cell);
            table.SetNumberSpecAndFlags(k + s, row, values[cell], numberFormat, TabulationLayout::kRight);
        }
        return;
    }
    const TwoWay w = TwoWayOf(*this, layout);
    const int perBlock = w.s0 * w.s1;
    const int cellBlocks = perBlock > 0 ? CellCount() / perBlock : 0;
    for (int cb = 0; cb < cellBlocks; ++cb) {
        const int b = LayoutBlockOfCellBlock(*this, layout, cb);
        const int top = first + b * w.height + w.titles + w.header;
        // The m names end on the label row: with m = 3 they take rows top - 3 to top - 1, and only
        // the last carries kLastHeader.
        table.SetTextCharsAndFlags(0, top - m + s, name, s == m - 1 ? TabulationLayout::kLastHeader : 0);
        // Dimension 0 runs fastest in values. With s0 = 2 and s1 = 3, block 1, i = 1, j = 2 reads
        // entry 6 + 1 + 2 x 2 = 11, the last of 12.
        for (int i = 0; i < w.s0; ++i)
            for (int j = 0; j < w.s1; ++j)
                table.SetNumberSpecAndFlags(j + 2, top + i * w.perCategory + s, values[cb * perBlock + i + j * w.s0],
                                            numberFormat, TabulationLayout::kRight);
    }
}

void LabelledClassifier::WriteMarginValues(DenseTable& table, int first, const TabulationLayout& layout,
                                           const std::vector<double>& values, int s, double numberFormat,
                                           const char* name) const {
    if (ErrorPending() || layout.statistics == 0) return;
    const int m = layout.statistics;
    const int k = DimensionCount();
    if (!UsesTwoWay(*this, layout)) {
        table.SetTextCharsAndFlags(k + s, first, name, 18);
        if (layout.listMargins) {
            for (int p = 0; p < MarginCellCount(); ++p)
                table.SetNumberSpecAndFlags(k + s, first + 1 + p, values[p], numberFormat, TabulationLayout::kRight);
        } else {
            for (int cell = 0; cell < CellCount(); ++cell)
                table.SetNumberSpecAndFlags(k + s, first + 1 + cell, values[MarginIndex(cell)], numberFormat,
                                            TabulationLayout::kRight);
        }
        return;
    }
    const TwoWay w = TwoWayOf(*this, layout);
    const int perBlock = (w.s0 + 1) * (w.s1 + 1);
    const int marginBlocks = perBlock > 0 ? MarginCellCount() / perBlock : 0;
    for (int mb = 0; mb < marginBlocks; ++mb) {
        int b = mb;
        if (!layout.layerMargins) {
            // Only the blocks of cells: every layer dimension at a category.
            b = 0;
            int rest = mb, p = 1;
            bool atMargin = false;
            for (int d = 2; d < k; ++d) {
                const int place = rest % (CategoryCount(d) + 1);
                rest /= CategoryCount(d) + 1;
                if (place == CategoryCount(d)) atMargin = true;
                b += place * p;
                p *= CategoryCount(d);
            }
            // Once a layer dimension is at its margin, b names no printed block and must not be
            // used to place anything.
            if (atMargin) continue;
        }
        const int top = first + b * w.height + w.titles + w.header;
        table.SetTextCharsAndFlags(0, top - m + s, name, s == m - 1 ? TabulationLayout::kLastHeader : 0);
        const int rows = w.s0 + (layout.rowMargin ? 1 : 0);
        const int columns = w.s1 + (layout.columnMargin ? 1 : 0);
        // The margin places i = s0 and j = s1 follow the categories, so ending a loop one earlier
        // hides that margin. The stride stays s0 + 1 either way, as values always holds the
        // margins.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                table.SetNumberSpecAndFlags(j + 2, top + i * w.perCategory + s,
                                            values[mb * perBlock + i + j * (w.s0 + 1)], numberFormat,
                                            TabulationLayout::kRight);
    }
}
