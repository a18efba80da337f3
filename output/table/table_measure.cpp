// Measuring a table at a display scale: the font scale whose character width
// follows the requested scale (fonts do not scale linearly), and the sizes
// of the table on the screen at a scale and on the printer.
#include <algorithm>
#include <cmath>

#include "output/spool/print_manager.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

constexpr int kLargestWidth = 32767;
constexpr double kLargestScale = 100;

// The font scale is kept in hundredths so that stepping adds no error.
double Hundredths(int n) { return n / 100.0; }

}  // namespace

void Table::MeasureTableFont(double scale, bool printer, int* lineHeight, int* charWidth) {
    const LogFont font = GetTableFont();
    if (printer) ThePrintManager().MeasurePrintFont(font, scale, lineHeight, charWidth);
    else TableMeasureFontAtScale(font, scale, lineHeight, charWidth);
}

double Table::FitFontScale(double requested, double* widthRatio, double* heightRatio) {
    double unusedWidth = 0, unusedHeight = 0;
    if (!widthRatio) widthRatio = &unusedWidth;
    if (!heightRatio) heightRatio = &unusedHeight;
    int h1 = 0, w1 = 0;
    MeasureTableFont(1.0, false, &h1, &w1);
    if (requested == 1.0) {
        *widthRatio = *heightRatio = 1;
        return 1;
    }
    // No display shows a font at more than a hundred times its size; the
    // steps below count in hundredths of the scale as integers.
    if (requested > kLargestScale) requested = kLargestScale;
    // A font that measures no width at scale 1 gives no ratio to follow:
    // the requested scale stands.
    if (w1 <= 0 || !std::isfinite(requested) || requested <= 0) {
        *widthRatio = *heightRatio = requested > 0 && std::isfinite(requested) ? requested : 0;
        return *widthRatio;
    }
    const double limit = requested + 0.05;
    // Each direction takes at most one step per 0.01 of the scale (and a
    // few beyond), so that a font whose width stops growing cannot keep
    // the fitting going.
    const int stepLimit = static_cast<int>(requested * 100) + 6;
    int f = static_cast<int>(requested * 100);
    int c = 0, l = 0;
    auto measure = [&](int at, int* line, int* width) { MeasureTableFont(Hundredths(at), false, line, width); };
    measure(f, &l, &c);
    double ratio = static_cast<double>(c) / w1;
    if (ratio > limit) {
        for (int steps = 0; ratio > limit; ++steps) {
            --f;
            if (f <= 0 || steps >= stepLimit) {
                measure(std::max(f, 0), &l, &c);
                *widthRatio = static_cast<double>(c) / w1;
                return 0;
            }
            measure(f, &l, &c);
            ratio = static_cast<double>(c) / w1;
        }
    } else {
        for (int steps = 0; steps < stepLimit; ++steps) {
            int nextLine = 0, nextWidth = 0;
            measure(f + 1, &nextLine, &nextWidth);
            if (static_cast<double>(nextWidth) / w1 > limit) break;
            ++f;
            c = nextWidth;
            l = nextLine;
        }
    }
    *widthRatio = static_cast<double>(c) / w1;
    // The smallest scale that gives the same character width.
    bool lowered = false;
    while (true) {
        if (f - 1 < 0) {
            f = lowered ? 1 : 0;
            break;
        }
        int lowerLine = 0, lowerWidth = 0;
        measure(f - 1, &lowerLine, &lowerWidth);
        if (lowerWidth != c) break;
        --f;
        l = lowerLine;
        lowered = true;
    }
    const int visible = CountVisibleRows(kVisibleInWindow);
    const double denominator = static_cast<double>(visible) * h1 + w1;
    *heightRatio = denominator > 0 ? (static_cast<double>(visible) * l + c) / denominator : 1;
    return Hundredths(f);
}

int Table::GetHeightAtScale(int flags, double scale) {
    const double fitted = FitFontScale(scale, nullptr, nullptr);
    int line = 0, width = 0;
    MeasureTableFont(fitted, false, &line, &width);
    const int visible = CountVisibleRows(kVisibleInWindow);
    int height = visible * (line + (GetGridLines() ? 1 : 0));
    if (!(flags & 0x400)) height += width;
    if ((flags & 0x10) && !GetTitle().IsEmpty()) {
        int titleLine = 0, titleWidth = 0;
        TableMeasureFontAtScale(GetHeaderLogFont(1), scale, &titleLine, &titleWidth);
        height += titleLine;
    }
    return height;
}

int Table::GetWidthAtScale(int, double scale) {
    const double fitted = FitFontScale(scale, nullptr, nullptr);
    int line = 0, width = 0;
    MeasureTableFont(fitted, false, &line, &width);
    const long long sum = static_cast<long long>(GetWidthSum(-1, 0)) * width / 10 + 2LL * width;
    return static_cast<int>(std::min<long long>(sum, kLargestWidth));
}

int Table::GetPrintWidth() const {
    PrintManager& job = ThePrintManager();
    if (!job.InJob()) return -1;
    auto* self = const_cast<Table*>(this);
    int line = 0, width = 0;
    self->MeasureTableFont(1.0, true, &line, &width);
    job.printCharHeight = line;
    job.printCharWidth = width;
    return static_cast<int>(static_cast<long long>(GetWidthSum(-1, 0)) * ScaledCharWidth() / 10);
}

int Table::GetPrintHeight() const {
    auto* self = const_cast<Table*>(this);
    int usedRows = 0, usedColumns = 0;
    self->GetUsedExtent(&usedRows, &usedColumns, kVisibleInText);
    PrintManager& job = ThePrintManager();
    if (!job.InJob()) return -1;
    int line = 0, width = 0;
    self->MeasureTableFont(1.0, true, &line, &width);
    job.printCharHeight = line;
    job.printCharWidth = width;
    const int printLine = ScaledLineHeight();
    long long height = static_cast<long long>(printLine) * 5 / 2;
    int amount = printLine;
    int row = self->FirstVisibleRowFrom(0, kVisibleInText);
    for (int k = 0; k < usedRows; ++k) {
        if (row >= 0 && row < GetRowCount()) {
            amount = GetRowHeight(row) * printLine / 10;
            row = self->NextVisibleRow(kVisibleInText);
        }
        height += amount;
    }
    return static_cast<int>(std::min<long long>(height, 0x7FFFFFFF));
}
