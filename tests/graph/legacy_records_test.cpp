// Graphs stored in the older record layouts: records 79 and 78 before 800550, the layout-4 records 46 and 47 (also 47 attached to another object), the layout-3 records 22, 24 and 21 with their float blocks, blocks coded where the file lies in memory, damaged records, the fuzz seeds, and the converted graphs saved in the current records.
//
// The files under tests/graph/data/old_records are written by
// tests/support/old_graph_records.py (`old_graph_records.py tests/graph/data/old_records`)
// from the field tables of the old layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/objects/text_object.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_startup.h"
#include "graph/legacy_records.h"
#include "workfile/file/object_factory.h"
#include "tests/support/graph_record_file.h"
#include "tests/support/process_temp_folder.h"
#include "support/build_paths.h"

namespace {

std::string Fixture(const char* name) { return CheckoutPath("tests/graph/data/old_records/") + name; }

// Files of these tests go to a folder of their own, removed at exit.
constexpr char kTempPrefix[] = "ostrel-legacy-records";
std::string TempPath(const std::string& name) { return ProcessTempPath<kTempPrefix>(name); }

// The graph of the named directory entry of an old file, read as the
// object factory reads it; the error, if any, is left pending.
std::unique_ptr<Graph> ReadEntry(const char* file, const char* name) {
    ClearError();
    workIOFile stream;
    if (!stream.OpenForRead(Fixture(file))) return nullptr;
    for (int index = stream.FirstIndex(); index <= stream.LastIndex(); ++index) {
        const unsigned char* entry = stream.GetDirectoryEntry(index);
        if (!entry || std::strncmp(reinterpret_cast<const char*>(entry + EntryField::kName), name, 30) != 0) continue;
        diskBuffer cursor(GetRecordHeader(entry + EntryField::kRecord), &stream);
        return std::unique_ptr<Graph>(Graph::ConstructFromRecord(nullptr, &cursor));
    }
    ADD_FAILURE() << name << " is not in " << file;
    return nullptr;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using graphrecordfile::LoadGraph;
using graphrecordfile::SaveGraph;

std::vector<const DrawObj*> Lines(Graph& graph) {
    std::vector<const DrawObj*> lines;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (const GraphObject* child = graph.GetChild(n); child && child->GetKind() == kDrawObjKind)
            lines.push_back(static_cast<const DrawObj*>(child));
    return lines;
}

class LegacyRecordsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(LegacyRecordsTest, Record78WidthsFollowTheVersion) {
    // 800513 keeps the bar flags and the pair count in one byte each (a byte
    // b is the word b x 256), 800514 the pair count in 16 bits, 800515 both.
    for (const char* file : {"legacy78_800513.wf1", "legacy78_800514.wf1", "legacy78_800515.wf1"}) {
        auto graph = ReadEntry(file, "G78");
        ASSERT_TRUE(graph) << file;
        ASSERT_FALSE(ErrorPending()) << file << ": " << ErrorCode();
        GrAttributes* set = graph->GetAttributes();
        EXPECT_EQ(set->barFlags, 0x3C00) << file;
        ASSERT_EQ(set->PairCount(), 2) << file;
        EXPECT_EQ(set->Pair(1).type, 0x20u) << file;
        EXPECT_EQ(set->GetElement(0, 0)->name, "GDP") << file;
        EXPECT_EQ(set->GetElement(0, 0)->linePattern, 0x83) << file;
        EXPECT_EQ(set->boxPlotColors[0], 0xFF0000u) << file;
        ASSERT_EQ(graph->LayerCount(), 1) << file;
        GraphLayer* layer = graph->GetLayer(0);
        ASSERT_EQ(layer->SeriesCount(), 1) << file;
        EXPECT_DOUBLE_EQ(layer->series[0]->GetValue(0), 1.0) << file;
        EXPECT_DOUBLE_EQ(layer->series[0]->GetValue(2), 3.0) << file;
    }
}

TEST_F(LegacyRecordsTest, Record79ArrangementFromFloatsOrStoredValues) {
    const struct {
        const char* file;
        int columns, horizontal, vertical, step;
    } kRows[] = {
        // trunc(2.7), trunc(1.5 x 100), trunc(0.25 x 100); the step keeps its default.
        {"legacy79_800497.wf1", 2, 150, 25, 1},
        {"legacy79_800498.wf1", 3, 40, 60, 2},
    };
    for (const auto& row : kRows) {
        auto graph = ReadEntry(row.file, "G79");
        ASSERT_TRUE(graph && !ErrorPending()) << row.file;
        EXPECT_EQ(graph->columns, row.columns) << row.file;
        EXPECT_EQ(graph->horizontalSpacing, row.horizontal) << row.file;
        EXPECT_EQ(graph->verticalSpacing, row.vertical) << row.file;
        EXPECT_EQ(graph->columnStep, row.step) << row.file;
    }
}

TEST_F(LegacyRecordsTest, Layout4AttributesAreConverted) {
    auto graph = ReadEntry("layout4_800486.wf1", "L4");
    ASSERT_TRUE(graph);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    GrAttributes* set = graph->GetAttributes();
    EXPECT_EQ(set->legendColumns, 0) << "'7' is no column count";
    EXPECT_EQ(set->frameLineWidth, 3) << "a stored width of 2 is one finer than today's code";
    EXPECT_EQ(set->frameHeight, 300);
    EXPECT_EQ(set->frameWidth, 400);
    EXPECT_EQ(set->legendX, 125);
    EXPECT_EQ(set->legendY, 50);
    EXPECT_EQ(set->intervalStep, 4);
    EXPECT_EQ(set->connectMode, 2);
    EXPECT_EQ(set->barFlags & 0x1800, 0x0800);
    EXPECT_EQ(set->axes[0].flags & 0x04, 0x04) << "the second of the axis flags is the grid";
    EXPECT_TRUE(IsNA(set->axes[0].upperLimit)) << "an empty limit text is NA";
    ASSERT_EQ(set->ElementCount(), 2);
    EXPECT_EQ(set->GetElement(1, 0)->name, "BETA");
    EXPECT_EQ(set->GetElement(1, 0)->lineWidth, 2);
    ASSERT_EQ(graph->LayerCount(), 1);
    GraphLayer* layer = graph->GetLayer(0);
    ASSERT_EQ(layer->SeriesCount(), 2);
    EXPECT_DOUBLE_EQ(layer->series[0]->GetValue(0), -1.0);
    EXPECT_DOUBLE_EQ(layer->series[0]->GetValue(1), 5.0);
    EXPECT_TRUE(IsNA(layer->series[0]->GetValue(3)));
    EXPECT_EQ(graph->GetChildCount(), kFixedChildCount) << "a single graph gets its fixed entries";
    ASSERT_NE(graph->GetChild(kLegendEntry), nullptr);

    // Before 800427 the frame line is 3 whatever the record holds.
    auto older = ReadEntry("layout4_800426.wf1", "L4");
    ASSERT_TRUE(older && !ErrorPending());
    EXPECT_EQ(older->GetAttributes()->frameLineWidth, 3);
    EXPECT_EQ(older->GetAttributes()->horizontalIndent, 2) << "before 800482 the indent read is doubled";
    EXPECT_EQ(older->GetAttributes()->connectMode, 4) << "before 800454 the connect mode is 4";
}

// A record 47 in the chain of another object's record becomes that
// object's attribute set, converted as a layout-4 graph's set is.
TEST_F(LegacyRecordsTest, Layout4AttributesAttachedToAnObject) {
    StartGraph();
    workIOFile stream;
    ASSERT_TRUE(stream.OpenForRead(Fixture("attached47_800486.wf1")));
    const unsigned char* entry = stream.GetDirectoryEntry(stream.FirstIndex());
    ASSERT_NE(entry, nullptr);
    TextObject receiver;
    ASSERT_NE(receiver.Header(), nullptr);
    std::unique_ptr<object> main(ReadObject(&stream, GetRecordHeader(entry + EntryField::kRecord), &receiver));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    GrAttributes* set = receiver.GetAttributes(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->frameHeight, 200);
    EXPECT_EQ(set->frameWidth, 300);
    EXPECT_EQ(set->legendColumns, 3);
    ASSERT_EQ(set->ElementCount(), 1);
    EXPECT_EQ(set->GetElement(0, 0)->name, "GAMMA");
    EXPECT_EQ(TakeLeftOutParts(), "") << "the set is read, not left out";
}

TEST_F(LegacyRecordsTest, Layout4TypeWordsPresetsAndLabels) {
    auto scatter = ReadEntry("layout4_800486.wf1", "SCAT");
    ASSERT_TRUE(scatter && !ErrorPending());
    EXPECT_EQ(scatter->GetAttributes()->frameHeight, 300);
    EXPECT_EQ(scatter->GetAttributes()->frameWidth, 400) << "preset 3 of a scatter graph is 3 by 4 inches";
    EXPECT_EQ(scatter->GetAttributes()->attributeFlags & 0x02, 0x02);

    auto pairs = ReadEntry("layout4_800486.wf1", "PAIRS");
    ASSERT_TRUE(pairs && !ErrorPending());
    EXPECT_EQ(pairs->GetAttributes()->Pair(0).type, 0x20000061u);
    EXPECT_EQ(pairs->GetAttributes()->Pair(0).flags, 0u);

    auto labelled = ReadEntry("layout4_800486.wf1", "LABELS");
    ASSERT_TRUE(labelled && !ErrorPending());
    ASSERT_NE(labelled->GetObsLabels(), nullptr);
    EXPECT_EQ(*labelled->GetObsLabels(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(LegacyRecordsTest, FilesBefore800489GetTheTwoTitleSlots) {
    // SLOTS: seven empty children and a line; the two slots go in after the
    // third child, so the line stands after the legend's entry. SCALESLOTS:
    // a user scale as third child takes the slots before it and becomes
    // the observation scale of entry 4.
    struct Case {
        const char* entry;
        int count, lineAt, scaleAt;
    } cases[] = {{"SLOTS", 10, 9, -1}, {"SCALESLOTS", 9, 8, 4}};
    for (const Case& c : cases) {
        auto graph = ReadEntry("layout4_800486.wf1", c.entry);
        ASSERT_TRUE(graph && !ErrorPending()) << c.entry << " " << ErrorCode();
        EXPECT_EQ(graph->GetChildCount(), c.count) << c.entry;
        const GraphObject* line = graph->GetChild(c.lineAt);
        ASSERT_NE(line, nullptr) << c.entry;
        EXPECT_EQ(line->GetKind(), kDrawObjKind) << c.entry;
        if (c.scaleAt >= 0) {
            ASSERT_NE(graph->GetChild(c.scaleAt), nullptr) << c.entry;
            EXPECT_EQ(graph->GetChild(c.scaleAt)->GetKind(), kUserScaleKind) << c.entry;
        }
    }
}

TEST_F(LegacyRecordsTest, OldTypeWords) {
    const struct {
        int32_t word;
        uint32_t type, flags;
    } kRows[] = {
        {0x102, 0x20000061, 0},         // pairs of an XY graph, high-low
        {0x10, 0x10, 0},                // a line graph stays
        {0x100010, 0x10, 0x10},         // bits 20-27 holding 1: a multiple graph
        {0x200010, 0x1200010, 0},       // bits 20-23 holding 2
        {-16, 0xFFFFFEF0, 0xFFFFFFFF},  // a negative word sets every flag (and bit 0x100 makes it high-low)
    };
    for (const auto& row : kRows) {
        const GraphTypePair pair = TypePairFromOldTypeWord(row.word);
        EXPECT_EQ(pair.type, row.type) << std::hex << row.word;
        EXPECT_EQ(pair.flags, row.flags) << std::hex << row.word;
    }
}

TEST_F(LegacyRecordsTest, Layout3GraphsAndSettings) {
    auto multiple = ReadEntry("layout3_800021.wf1", "MULTI");
    ASSERT_TRUE(multiple && !ErrorPending()) << ErrorCode();
    EXPECT_EQ(multiple->GetAttributes()->Pair(0).type, 0x10u);
    EXPECT_EQ(multiple->GetAttributes()->Pair(0).flags, 0x10u);
    EXPECT_EQ(multiple->LayerCount(), 0);
    EXPECT_EQ(multiple->CountLeafGraphs(), 2);
    EXPECT_EQ(multiple->columns, 2);
    EXPECT_EQ(multiple->horizontalSpacing, 50);

    auto scatter = ReadEntry("layout3_800021.wf1", "SCATTER");
    ASSERT_TRUE(scatter && !ErrorPending()) << ErrorCode();
    GrAttributes* set = scatter->GetAttributes();
    EXPECT_EQ(set->Pair(0).type, 1u);
    EXPECT_EQ(set->frameHeight, 300);
    EXPECT_EQ(set->frameWidth, 300);
    for (int i = 0; i < 4; ++i) {
        const GraphElementStyle* element = set->GetElement(i, 0);
        if (i < 2) {
            EXPECT_TRUE(element->linePattern & 0x80) << i << ": no line";
            EXPECT_FALSE(element->symbol & 0x80) << i << ": symbol shown";
        } else {
            EXPECT_EQ(element->linePattern, i) << i;
            EXPECT_EQ(element->symbol, 0x80) << i;
            EXPECT_EQ(element->color, Palette13(i)) << i;
        }
    }
    EXPECT_EQ(set->GetElement(3, 0)->name, "Z");
    // The old legend's settings and font moved into the attribute set.
    EXPECT_EQ(set->legendPosition, 3);
    EXPECT_EQ(set->legendBoxed, 1);
    EXPECT_EQ(set->legendColumns, 2);
    EXPECT_EQ(set->legendX, 200);
    EXPECT_EQ(set->legendY, 50);
    EXPECT_EQ(set->legendFont.height, -2400);
    const auto* legend = static_cast<const Legend*>(scatter->GetChild(kLegendEntry));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->oldSettings, nullptr);

    auto twelve = ReadEntry("layout3_800021.wf1", "TWELVE");
    ASSERT_TRUE(twelve && !ErrorPending());
    ASSERT_EQ(twelve->GetLayer(0)->SeriesCount(), 12);
    EXPECT_EQ(twelve->GetAttributes()->GetElement(9, 0)->name, "S9");
    EXPECT_EQ(twelve->GetAttributes()->GetElement(10, 0)->name, "") << "names come for the first ten only";

    // 800020 holds no count: 96 bytes over 2 series are (8 + 4) x 2 floats.
    auto old = ReadEntry("layout3_800020.wf1", "OLD");
    ASSERT_TRUE(old && !ErrorPending()) << ErrorCode();
    ASSERT_EQ(old->GetLayer(0)->SeriesCount(), 2);
    GrSeries* second = old->GetLayer(0)->series[1].get();
    EXPECT_EQ(second->codeCount, 8);
    EXPECT_DOUBLE_EQ(second->maximum, 14.0);
    EXPECT_NEAR(second->GetValue(7), 14.0, 1e-9);
}

TEST_F(LegacyRecordsTest, FloatBlocksEqualNumpy) {
    // Extremes, mean and deviation (ddof=1) of the transformed float32
    // values, from numpy 1.24 on the fixture's values:
    //   scaled: (e + d * x.astype(float64)).astype(float32)
    //   exponentiated: numpy.exp(x.astype(float64)).astype(float32)
    //   de-cumulated: (x[i] - x[i-1]) in float64, to float32, NA where either is NA
    // then x[x != 1e-37].astype(float64): min, max, mean, std(ddof=1).
    const struct {
        const char* name;
        int series;
        double min, max, mean, sd;
    } kRows[] = {
        {"SCALED", 0, 10.100000381469727, 10.399999618530273, 10.233333269755045, 0.15275216938034558},
        {"SCALED", 1, -6.5, 7.0, 1.1875, 6.0117073282055244},
        {"EXPONENT", 0, 0.08208499848842621, 2.7182817459106445, 1.2667889147996902, 1.3381948911032608},
        {"EXPONENT", 1, 1.133148431777954, 7.389056205749512, 3.6631537079811096, 2.8873987348595977},
        {"CUMULATED", 0, 1.0, 4.0, 2.5, 1.2909944487358056},
        {"CUMULATED", 1, 0.5, 4.0, 2.1666666666666665, 1.755942292142123},
        {"CUMULATED", 2, 1.0, 2.5, 1.6666666666666667, 0.7637626158259733},
    };
    for (const auto& row : kRows) {
        auto graph = ReadEntry("layout3_800021.wf1", row.name);
        ASSERT_TRUE(graph && !ErrorPending()) << row.name << ": " << ErrorCode();
        const GrSeries& series = *graph->GetLayer(0)->series[static_cast<size_t>(row.series)];
        EXPECT_DOUBLE_EQ(series.minimum, row.min) << row.name << " " << row.series;
        EXPECT_DOUBLE_EQ(series.maximum, row.max) << row.name << " " << row.series;
        EXPECT_DOUBLE_EQ(series.mean, row.mean) << row.name << " " << row.series;
        EXPECT_DOUBLE_EQ(series.standardDeviation, row.sd) << row.name << " " << row.series;
    }
}

TEST_F(LegacyRecordsTest, DecumulatingASeriesWithoutValuesIsError54) {
    OldDataBlock block;
    block.seriesCount = 2;
    block.observationCount = 2;
    block.values = {1, 2, kOldNA, kOldNA, 0, 1, 0, 1, 1, 2, kOldNA, kOldNA};
    DecumulateOldData(block);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservationsForProcedure);
    EXPECT_TRUE(IsOldNA(block.Min(1)));
    EXPECT_TRUE(IsOldNA(block.Max(1)));
    GrSeries series;
    LoadOldValues(&series, block, 0);
    EXPECT_EQ(series.codeCount, 1) << "with an error pending an entry keeps one NA code";
}

// Rows without missing values are coded four at a time; each code must be
// floor((x - min) / step) at most 61439, whatever the row's length (the
// tail after the last group of four) and also for values lying exactly on a
// step, where a product with the step's reciprocal would round across it.
TEST_F(LegacyRecordsTest, CompleteRowsCodeEachValueAsTheQuotientsFloor) {
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int n : {1, 2, 3, 4, 5, 7, 8, 13, 400}) {
        OldDataBlock block;
        block.seriesCount = 2;
        block.observationCount = n;
        block.values.assign(static_cast<size_t>(4 * 2 + 2 * n), 0);
        for (int j = 0; j < n; ++j) {
            block.Value(0, j) = -3 + 7 * next();
            block.Value(1, j) = 1000 * next();
        }
        // Values on the grid of the second row's steps.
        if (n >= 4) {
            float low = block.Value(1, 0), high = low;
            for (int j = 0; j < n; ++j) low = std::min(low, block.Value(1, j)), high = std::max(high, block.Value(1, j));
            const double step = (static_cast<double>(high) - low) / 61439;
            for (int j = 1; j + 1 < n; j += 3) block.Value(1, j) = static_cast<float>(low + step * (j * 97 % 61439));
        }
        for (int i = 0; i < 2; ++i) {
            GrSeries series;
            LoadOldValues(&series, block, i);
            ASSERT_EQ(series.codeCount, n);
            double low = block.Value(i, 0), high = low;
            for (int j = 0; j < n; ++j) {
                low = std::min<double>(low, block.Value(i, j));
                high = std::max<double>(high, block.Value(i, j));
            }
            EXPECT_EQ(series.minimum, low);
            EXPECT_EQ(series.maximum, high);
            // The lanes' sums against one long sum in extended precision.
            long double total = 0, squares = 0;
            for (int j = 0; j < n; ++j) total += block.Value(i, j);
            const long double mean = total / n;
            for (int j = 0; j < n; ++j) squares += (block.Value(i, j) - mean) * (block.Value(i, j) - mean);
            EXPECT_NEAR(series.mean, static_cast<double>(mean), 1e-12 * (1 + std::fabs(static_cast<double>(mean))));
            EXPECT_NEAR(series.standardDeviation, std::sqrt(static_cast<double>(squares / (n > 1 ? n - 1 : 1))), 1e-10)
                << "n " << n;
            double step = (high - low) / 61439;
            if (!(step > 0)) step = 1;
            for (int j = 0; j < n; ++j) {
                const double q = (block.Value(i, j) - low) / step;
                const int expected = std::min(static_cast<int>(q), 61439);
                EXPECT_EQ(series.codes[static_cast<size_t>(j)], expected) << "n " << n << " row " << i << " at " << j;
            }
        }
    }
}

// Rows decoded with 256-bit vectors give the codes and statistics of the
// 128-bit passes to the bit: the sums in the same lanes, a row holding both
// zeros reporting the same zero, grid values by division either way.
TEST_F(LegacyRecordsTest, WideAndNarrowRowCodingAgree) {
    uint32_t state = 777;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    struct Row {
        const char* what;
        std::vector<float> values;
    };
    std::vector<Row> rows;
    // Rows up to 1024 values long reuse the first pass's doubles, longer ones convert again.
    for (int n : {1, 3, 4, 7, 8, 9, 12, 15, 16, 17, 400, 403, 1024, 1029}) {
        Row row{"random", {}};
        for (int j = 0; j < n; ++j) row.values.push_back(-50 + 1e3f * next());
        rows.push_back(row);
    }
    // Zeros of both signs as the extreme, at 0 and 4 (one lane of four, two of eight).
    rows.push_back({"signed zeros low", {0.0f, 1, 2, 3, -0.0f, 4, 5, 6}});
    rows.push_back({"signed zeros high", {-0.0f, -1, -2, -3, 0.0f, -4, -5, -6, -1}});
    rows.push_back({"constant", std::vector<float>(21, 2.5f)});
    // The maximum many times, and values on the steps' grid.
    Row grid{"grid", {}};
    const double step = 1000.0 / 61439;
    for (int j = 0; j < 99; ++j) grid.values.push_back(j % 5 == 0 ? 1000.0f : static_cast<float>(step * (j * 613 % 61439)));
    grid.values[1] = 0;
    rows.push_back(grid);
    // Quotients that are whole numbers where the product with the step's
    // reciprocal (1 / 49) falls just below them: only division codes them.
    Row whole{"whole quotients", {0, 61439 * 49.0f}};
    for (int k = 1; k < 30; ++k) whole.values.push_back(49.0f * k);
    rows.push_back(whole);
    rows.push_back({"infinite", {1, 2, std::numeric_limits<float>::infinity(), 4, 5, 6, 7, 8, 9}});
    rows.push_back({"missing", {1, 2, 3, 4, 5, 6, 7, 8, kOldNA, 3}});
    // Values that are not finite, found by the sum they make.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    rows.push_back({"not a number", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, nan, 13, 14, 15, 16, 17}});
    rows.push_back({"both infinities", {1, inf, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -inf, 15, 16}});

    struct Restore {
        ~Restore() { AllowWideOldValueDecoding(true); }
    } restore;
    for (const Row& row : rows) {
        const int n = static_cast<int>(row.values.size());
        OldDataBlock block;
        block.seriesCount = 1;
        block.observationCount = n;
        block.values.assign(4, 0);
        block.values.insert(block.values.end(), row.values.begin(), row.values.end());
        GrSeries narrow, wide;
        AllowWideOldValueDecoding(false);
        LoadOldValues(&narrow, block, 0);
        AllowWideOldValueDecoding(true);
        LoadOldValues(&wide, block, 0);
        const auto bits = [](double v) {
            uint64_t b;
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        EXPECT_EQ(bits(wide.minimum), bits(narrow.minimum)) << row.what << " " << n;
        EXPECT_EQ(bits(wide.maximum), bits(narrow.maximum)) << row.what << " " << n;
        EXPECT_EQ(bits(wide.mean), bits(narrow.mean)) << row.what << " " << n;
        EXPECT_EQ(bits(wide.standardDeviation), bits(narrow.standardDeviation)) << row.what << " " << n;
        EXPECT_EQ(wide.codes, narrow.codes) << row.what << " " << n;
    }
}

// A series name is read in one run with the others only where the texts lie
// close together inside the file: a text far from them is still read, and
// one past the end of the file is error 512, as for any string record.
TEST_F(LegacyRecordsTest, SeriesNamesFarApartOrPastTheFile) {
    const std::vector<unsigned char> original = FileBytes(Fixture("layout3_800021.wf1"));
    // The header of the string record "Z" (the fourth series' name of SCATTER).
    size_t at = 0;
    for (size_t k = 0; k + kRecordHeaderBytes <= original.size() && at == 0; ++k) {
        const RecordHeader header = GetRecordHeader(original.data() + k);
        const uint32_t position = static_cast<uint32_t>(header.position);
        if (header.type == 3 && header.total == 2 && header.bulk == 2 && position + 2 <= original.size() &&
            original[position] == 'Z' && original[position + 1] == 0)
            at = k;
    }
    ASSERT_NE(at, 0u) << "no name Z in the fixture";
    const auto readScatter = [](std::vector<unsigned char> bytes) -> std::unique_ptr<Graph> {
        ClearError();
        workIOFile stream;
        if (!stream.OpenForReadFromBytes("names", std::move(bytes))) return nullptr;
        for (int index = stream.FirstIndex(); index <= stream.LastIndex(); ++index) {
            const unsigned char* entry = stream.GetDirectoryEntry(index);
            if (!entry || std::strncmp(reinterpret_cast<const char*>(entry + EntryField::kName), "SCATTER", 30) != 0)
                continue;
            diskBuffer cursor(GetRecordHeader(entry + EntryField::kRecord), &stream);
            return std::unique_ptr<Graph>(Graph::ConstructFromRecord(nullptr, &cursor));
        }
        return nullptr;
    };
    // The text moved 8 KB past the end of the file's records.
    std::vector<unsigned char> far = original;
    const uint32_t moved = static_cast<uint32_t>(far.size() + 8192);
    far.resize(moved + 2, 0);
    far[moved] = 'Z';
    PutLE32(far.data() + at + 10, moved);
    auto graph = readScatter(far);
    ASSERT_TRUE(graph && !ErrorPending()) << ErrorCode();
    EXPECT_EQ(graph->GetAttributes()->GetElement(3, 0)->name, "Z");

    std::vector<unsigned char> past = original;
    PutLE32(past.data() + at + 10, static_cast<uint32_t>(past.size() - 1));
    readScatter(past);
    EXPECT_EQ(ErrorCode(), kErrorRecordLength);
}

// The float block is coded where the file lies in memory (a mapped file, or
// the bytes a stream was opened on); a row with an NA among complete rows
// is coded by the general pass from a copy. Both give what a copied block
// gives, from the file as from memory.
TEST_F(LegacyRecordsTest, BlocksCodedWhereTheFileLiesMatchCopiedOnes) {
    std::vector<unsigned char> bytes = FileBytes(Fixture("layout3_800021.wf1"));
    // SCATTER's values, its second series 2, 1, 0: the 1 becomes NA.
    const float values[] = {1, 2, 3, 2, 1, 0};
    size_t at = 0;
    for (size_t k = 0; k + sizeof values <= bytes.size() && at == 0; ++k)
        if (std::memcmp(bytes.data() + k, values, sizeof values) == 0) at = k;
    ASSERT_NE(at, 0u) << "no SCATTER block in the fixture";
    std::memcpy(bytes.data() + at + 4 * sizeof(float), &kOldNA, sizeof kOldNA);
    const std::string path = TempPath("blocks_in_place.wf1");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto readScatter = [](workIOFile& stream) -> std::unique_ptr<Graph> {
        for (int index = stream.FirstIndex(); index <= stream.LastIndex(); ++index) {
            const unsigned char* entry = stream.GetDirectoryEntry(index);
            if (!entry || std::strncmp(reinterpret_cast<const char*>(entry + EntryField::kName), "SCATTER", 30) != 0)
                continue;
            diskBuffer cursor(GetRecordHeader(entry + EntryField::kRecord), &stream);
            return std::unique_ptr<Graph>(Graph::ConstructFromRecord(nullptr, &cursor));
        }
        return nullptr;
    };
    // numpy 1.24 on x = float32 rows, NA dropped: x.min(), x.max(), x.mean(),
    // x.std(ddof=1), numpy.floor((x - min) / ((max - min) / 61439)).
    const struct {
        int series;
        double min, max, mean, sd;
        SeriesCodes codes;
    } kRows[] = {
        {0, 1.0, 3.0, 2.0, 1.0, {0, 30719, 61439}},
        {1, 0.0, 2.0, 1.0, 1.4142135623730951, {61439, 61440, 0}},
        {2, 5.0, 7.0, 6.0, 1.0, {0, 30719, 61439}},
        {3, 0.0, 1.0, 0.3333333333333333, 0.5773502691896258, {0, 0, 61439}},
    };
    for (const bool fromMemory : {false, true}) {
        ClearError();
        workIOFile stream;
        ASSERT_TRUE(fromMemory ? stream.OpenForReadFromBytes("scatter", bytes) : stream.OpenForRead(path));
        auto graph = readScatter(stream);
        ASSERT_TRUE(graph && !ErrorPending()) << ErrorCode();
        for (const auto& row : kRows) {
            const GrSeries& series = *graph->GetLayer(0)->series[static_cast<size_t>(row.series)];
            EXPECT_EQ(series.codeCount, 3);
            EXPECT_DOUBLE_EQ(series.minimum, row.min) << row.series << (fromMemory ? " memory" : " file");
            EXPECT_DOUBLE_EQ(series.maximum, row.max) << row.series;
            EXPECT_DOUBLE_EQ(series.mean, row.mean) << row.series;
            EXPECT_DOUBLE_EQ(series.standardDeviation, row.sd) << row.series;
            EXPECT_EQ(series.codes, row.codes) << row.series << (fromMemory ? " memory" : " file");
        }
    }
}

TEST_F(LegacyRecordsTest, ReferenceLines) {
    auto graph = ReadEntry("layout3_800021.wf1", "REFLINES");
    ASSERT_TRUE(graph && !ErrorPending());
    std::vector<const DrawObj*> lines = Lines(*graph);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0]->firstPosition, 2.0);
    EXPECT_DOUBLE_EQ(lines[1]->firstPosition, -2.0);
    EXPECT_EQ(lines[1]->pattern, 1);
    EXPECT_DOUBLE_EQ(lines[2]->firstPosition, 0.0);
    EXPECT_EQ(lines[2]->pattern, 0);

    // Beyond 1e37: error 822 and no reference lines, but the zero line.
    auto overflow = ReadEntry("layout3_800021.wf1", "OVERFLOW");
    ASSERT_TRUE(overflow);
    EXPECT_EQ(ErrorCode(), kErrorGraphicsOverflow);
    lines = Lines(*overflow);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->firstPosition, 0.0);
}

TEST_F(LegacyRecordsTest, DamagedRecordsEndInAnError) {
    const struct {
        const char* file;
        const char* entry;
    } kRows[] = {
        {"layout3_damaged_800020.wf1", "NOSERIES"},  // a block but no series to divide it by
        {"layout3_damaged_800020.wf1", "SHORT"},     // 12 bytes over 2 series: the count wraps below 0
        {"layout3_damaged_800021.wf1", "NORES"},     // resolution 0
        {"layout3_damaged_800021.wf1", "BLOCK"},     // (30000 + 4) x 1 floats past the bulk part
        {"layout3_damaged_800021.wf1", "NEGATIVE"},  // series count -3
        {"legacy78_damaged_800515.wf1", "PAIRS"},    // 30000 pairs
        {"legacy78_damaged_800515.wf1", "ELEMENTS"},
        {"legacy78_damaged_800515.wf1", "FONT"},     // an axis without a label font: 504
        {"legacy78_damaged_800515.wf1", "LAYERS"},
        {"layout4_damaged_800486.wf1", "ELEMENTS"},
        {"layout4_damaged_800486.wf1", "FONT"},
        {"layout4_damaged_800486.wf1", "LABELS"},    // 2^30 labels
    };
    for (const auto& row : kRows) {
        auto graph = ReadEntry(row.file, row.entry);
        EXPECT_TRUE(ErrorPending()) << row.file << " " << row.entry;
        if (std::strcmp(row.entry, "FONT") == 0) {
            EXPECT_EQ(ErrorCode(), kErrorDirectoryIndex) << row.file;
        }
    }
}

// The graph records' fuzz target starts from these fixtures: a seed written
// by an older writer stops at the first field that moved and never reaches
// the readers behind it.
TEST_F(LegacyRecordsTest, TheFuzzSeedsAreTheFixtures) {
    const std::string seeds = CheckoutPath("fuzz/corpus/graph_legacy");
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CheckoutPath("tests/graph/data/old_records"))) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".wf1") continue;
        EXPECT_TRUE(FileBytes(seeds + "/" + name) == FileBytes(entry.path().string())) << name;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST_F(LegacyRecordsTest, ConvertedGraphsSaveInTheCurrentRecords) {
    const struct {
        const char* file;
        const char* entry;
    } kRows[] = {
        {"legacy78_800515.wf1", "G78"}, {"legacy79_800497.wf1", "G79"},     {"layout4_800486.wf1", "L4"},
        {"layout4_800486.wf1", "LABELS"}, {"layout3_800021.wf1", "SCATTER"}, {"layout3_800021.wf1", "MULTI"},
        {"layout3_800021.wf1", "SCALED"}, {"layout3_800021.wf1", "REFLINES"},
    };
    for (const auto& row : kRows) {
        auto graph = ReadEntry(row.file, row.entry);
        ASSERT_TRUE(graph && !ErrorPending()) << row.entry;
        const std::string first = TempPath("legacy_first.wf1");
        const std::string second = TempPath("legacy_second.wf1");
        const RecordHeader header = SaveGraph(*graph, first);
        ASSERT_FALSE(ErrorPending()) << row.entry;
        EXPECT_EQ(header.type, 79) << row.entry;
        auto reloaded = LoadGraph(first, header);
        ASSERT_TRUE(reloaded && !ErrorPending()) << row.entry;
        const GrAttributes& a = *graph->GetAttributes();
        const GrAttributes& b = *reloaded->GetAttributes();
        EXPECT_EQ(a.Pair(0).type, b.Pair(0).type) << row.entry;
        EXPECT_EQ(a.frameHeight, b.frameHeight) << row.entry;
        EXPECT_EQ(a.frameWidth, b.frameWidth) << row.entry;
        EXPECT_EQ(a.legendX, b.legendX) << row.entry;
        EXPECT_EQ(a.ElementCount(), b.ElementCount()) << row.entry;
        EXPECT_EQ(graph->LayerCount(), reloaded->LayerCount()) << row.entry;
        EXPECT_EQ(graph->GetChildCount(), reloaded->GetChildCount()) << row.entry;
        EXPECT_EQ(Lines(*graph).size(), Lines(*reloaded).size()) << row.entry;
        for (int n = 0; n < graph->LayerCount(); ++n)
            for (int s = 0; s < graph->GetLayer(n)->SeriesCount(); ++s)
                EXPECT_EQ(graph->GetLayer(n)->series[s]->codes, reloaded->GetLayer(n)->series[s]->codes) << row.entry;
        SaveGraph(*reloaded, second);
        const std::vector<unsigned char> a1 = FileBytes(first), a2 = FileBytes(second);
        size_t at = 0;
        while (at < a1.size() && at < a2.size() && a1[at] == a2[at]) ++at;
        EXPECT_TRUE(a1 == a2) << row.entry << ": a second save is byte-identical; first difference at " << at
                              << " of " << a1.size() << " and " << a2.size();
    }
}

}  // namespace
