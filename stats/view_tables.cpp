// Bar cells, the working sample and its text for the statistical views.
#include "stats/view_tables.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/samples/sample.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

// Turns correlations into bar cells and samples into header text for output tables.
// WriteCorrelationBar places both the bar and its band marks through BarPosition, so they share
// one scale. SampleTextOf and WriteAdjustedSampleHeader each describe a copy of the sample and
// fall back on simpler text when the description fails.
int BarPosition(double v) {
    if (IsNA(v)) return 127;
    if (v < -1) v = -1;
    if (v > 1) v = 1;
    // 0.5 gives 122 * 1.5 + 5 = 188. The clamping above keeps the result within 5 to 249, so it
    // fits the byte it is stored in.
    return static_cast<int>(122.0 * (v + 1.0) + 5.0);
}

void WriteCorrelationBar(Table& table, int column, int row, double v, int observations) {
    graphCell bar;
    CellRecord& record = bar.Record();
    const int at = BarPosition(v);
    // The two bytes are the lower and upper end of the bar, one of them the centre: -0.5 gives 66
    // and 127, 0.5 gives 127 and 188.
    record.payload[1] = static_cast<uint8_t>(at < 127 ? at : 127);
    record.payload[2] = static_cast<uint8_t>(at < 127 ? 127 : at);
    record.payload[3] = 127;
    if (observations > 0) {
        const double band = 2.0 / std::sqrt(static_cast<double>(observations));
        // From 4 observations down the band would reach the ends of the scale, so no marks are
        // set. With 100 it is 0.2 and the marks stand at 102 and 151.
        if (band < 1) {
            record.payload[6] = static_cast<uint8_t>(BarPosition(-band));
            record.payload[7] = static_cast<uint8_t>(BarPosition(band));
        }
    }
    // The style code of correlation bars, which no text rendering reads.
    record.payload[8] = 253;
    // For a table of another kind the bar is built but written nowhere.
    if (auto* dense = dynamic_cast<DenseTable*>(&table)) dense->CopyCell(column, row, &bar);
}

sample* CopyOfCurrentSample() {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    return new sample(*page->pageSample);
}

vstring& SampleTextOf(sample& range) {
    vstring& text = NextTempString();
    // The described form names the observations (1 8, 1990Q1 2004Q4) where
    // the stored text may say @ALL.
    sample copy(range);
    std::vector<std::string> lines;
    if (copy.DescribeForOutput(&lines, false) && !lines.empty()) {
        const size_t colon = lines[0].find(": ");
        // Cuts the label, so "Sample: 1 8" leaves "1 8"; a line without a colon and blank is taken
        // whole.
        text = (colon == std::string::npos ? lines[0] : lines[0].substr(colon + 2)).c_str();
    } else {
        // The failed description must not leave its error pending for the caller, but a user break
        // has to survive.
        ClearErrorExceptBreak();
        text = range.GetText(true);
    }
    return text;
}

void WriteAdjustedSampleHeader(Table& table, sample& range, int& row) {
    std::vector<std::string> lines;
    vstring header[5];
    sample copy(range);
    if (copy.DescribeForOutput(&lines, false)) {
        // Lines beyond the fifth are dropped, and unused entries stay empty.
        for (size_t i = 0; i < lines.size() && i < 5; ++i) header[i] = lines[i].c_str();
    } else {
        ClearErrorExceptBreak();
        header[0] = "Sample: ";
        header[0].Append(SampleTextOf(range));
        header[1] = "Included observations: ";
        header[1].Append(std::to_string(range.included).c_str());
    }
    table.AddEstimationSampleHeader(header, row, 0);
}
