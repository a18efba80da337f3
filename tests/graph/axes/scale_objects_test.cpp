// Tick placement of value axes and the axis objects a graph gets.
#include "graph/axes/scale_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/axes/axis_labels.h"
#include "graph/axes/observation_spacing.h"
#include "graph/graph.h"

namespace {

TEST(ScaleObjects, TicksByStyle) {
    // A left axis whose frame edge is at x = 50 (the plot starts at 51),
    // ticks 6 long, two points 2.67 units.
    const struct {
        int style;
        int32_t from, to;
        double labelOffset;
    } cases[] = {
        {0, 50, 44, 6},       // outside: from the frame edge away from the plot
        {1, 51, 57, 2.67},    // inside: from the plot edge into it, labels 2 points out
        {2, 57, 44, 3},       // both: across the edge each way
        {3, 50, 50, 2.67},    // none
    };
    for (const auto& c : cases) {
        const TickPlacement placement = PlaceTicks(0, c.style, 50, 6, 2.67);
        EXPECT_EQ(placement.from, c.from) << c.style;
        EXPECT_EQ(placement.to, c.to) << c.style;
        EXPECT_DOUBLE_EQ(placement.labelOffset, c.labelOffset) << c.style;
    }
    // The bottom axis points down.
    EXPECT_EQ(PlaceTicks(2, 0, 200, 6, 2.67).to, 206);
}

TEST(ScaleObjects, AxesFollowTheSeries) {
    Graph graph(nullptr);
    const double values[] = {1, 2, 3};
    graph.AddDataLayers(0x10, 0, {values, values}, 3, nullptr);
    graph.PrepareLayers();
    graph.SetSeriesAxis(1, 1);
    graph.UpdateLayout();
    EXPECT_NE(GetAxisScale(&graph, 0), nullptr);
    EXPECT_NE(GetAxisScale(&graph, 1), nullptr);
    EXPECT_EQ(GetAxisScale(&graph, 2), nullptr);
    ASSERT_NE(graph.GetChild(4), nullptr);
    EXPECT_EQ(graph.GetChild(4)->GetKind(), kTimeScaleKind);
    // All on the left again: the right axis object goes.
    graph.SetSeriesAxis(1, 0);
    graph.UpdateLayout();
    EXPECT_EQ(GetAxisScale(&graph, 1), nullptr);
    EXPECT_EQ(graph.GetChild(1), nullptr);
    // Deleting an axis in the editor hides its labels and ticks; the axis stays.
    graph.GetChild(0)->Remove();
    EXPECT_EQ(graph.GetAttributes()->axes[0].tickMarks, 3);
    EXPECT_TRUE(graph.GetAttributes()->axes[0].flags & 0x01);
    EXPECT_NE(graph.GetChild(0), nullptr);
}

// With an inverted vertical axis the high end maps to the bottom of the plot.
TEST(ScaleObjects, InvertedAxisPutsTheHighEndAtTheBottom) {
    Graph graph(nullptr);
    const double values[] = {0, 50, 100};
    graph.AddDataLayers(0x10, 0, {values}, 3, nullptr);
    graph.PrepareLayers();
    graph.SetAxisScale(0, 0, 1);
    graph.UpdateLayout();
    const AxisScaleState* scale = GetAxisScale(&graph, 0);
    ASSERT_NE(scale, nullptr);
    EXPECT_GT(scale->ValueToCoord(scale->high), scale->ValueToCoord(scale->low));
    EXPECT_NEAR(scale->ValueToCoord(scale->high), graph.frameRect.bottom, 1);
}

// Two scales that do not overlap are pulled apart: the left one keeps the
// bottom of the plot, the right one the top, each shorter by the same lift.
// With OVERLAP both span the whole plot; bars are never separated.
TEST(ScaleObjects, DualScalesWithoutOverlapAreSeparated) {
    const double rising[] = {0, 50, 100};
    const struct {
        uint32_t type;
        bool overlap;
        bool separated;
    } cases[] = {
        {kLayerLine, false, true},
        {kLayerLine, true, false},
        {kLayerBar, false, false},
    };
    for (const auto& c : cases) {
        Graph graph(nullptr);
        graph.AddDataLayers(c.type, 0, {rising, rising}, 3, nullptr);
        graph.PrepareLayers();
        graph.SetSeriesAxis(1, 1);
        if (c.overlap) graph.GetAttributes()->scaleFlags |= 0x20;
        graph.UpdateLayout();
        const AxisScaleState* left = GetAxisScale(&graph, 0);
        const AxisScaleState* right = GetAxisScale(&graph, 1);
        ASSERT_TRUE(left && right);
        const int32_t lift = left->ValueToCoord(left->low) - right->ValueToCoord(right->low);
        if (!c.separated) {
            EXPECT_NEAR(lift, 0, 1) << c.type;
            continue;
        }
        // At least seven points between the two groups.
        EXPECT_GE(lift, static_cast<int32_t>(7 * 100 * graph.verticalScale));
        EXPECT_NEAR(left->ValueToCoord(left->low), graph.frameRect.bottom, 1);
        EXPECT_NEAR(left->ValueToCoord(left->high) - right->ValueToCoord(right->high), lift, 1);
        EXPECT_NEAR(right->ValueToCoord(right->high), graph.frameRect.top + graph.frameLineDeviceWidth / 2, 1);
    }
}

// A rotated bar graph of twenty quarters: the observation axis stands left
// of the frame, as tall as the graph, its year labels there and none under
// the plot but the value axis' own.
TEST(ScaleObjects, RotatedObservationsAreLabelledBesideTheFrame) {
    Graph graph(nullptr);
    std::vector<double> values(20);
    for (int i = 0; i < 20; ++i) values[static_cast<size_t>(i)] = 1 + i % 5;
    GraphLayer* layer = graph.AddDataLayers(0x20, 0x800000, {values.data()}, 20, nullptr);
    vsample range;
    range.InitCalendar(3, "1990Q1", 0);
    range.SetObsCount(20);
    layer->dateRange = std::make_shared<vsample>(range);
    layer->frequency = range.frequency;
    graph.PrepareLayers();
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 384, 96));
    graph.Draw();
    ASSERT_TRUE(graph.IsRotated());
    auto* time = dynamic_cast<TimeScaleObject*>(graph.GetChild(4));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->axis, 0);
    EXPECT_LT(time->x, 0);
    EXPECT_EQ(time->height, graph.height);
    // Dark text pixels left of the frame, between its top and bottom.
    const Rect& plot = graph.frameRect;
    int ink = 0;
    for (int y = plot.top; y <= plot.bottom; ++y)
        for (int x = 0; x < plot.left - 2; ++x) ink += (graph.GetDevice()->GetDC()->PixelAt(x, y) & 0xFF) < 0x60;
    EXPECT_GT(ink, 20);
}

// Indents keep a strip free at both ends of every axis: the value axis maps
// its range inside it and the first and last observations stand inside it.
// An indent code c is c/20 inch, 360 c graph units.
TEST(ScaleObjects, IndentsKeepTheAxisEndsFree) {
    const double values[] = {0, 40, 100};
    for (const uint8_t code : {0, 2, 5}) {
        Graph graph(nullptr);
        graph.AddDataLayers(kLayerLine, 0, {values}, 3, nullptr);
        graph.PrepareLayers();
        graph.GetAttributes()->horizontalIndent = code;
        graph.GetAttributes()->verticalIndent = code;
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 320, 96));
        graph.Draw();
        const Rect& plot = graph.frameRect;
        const double inches = graph.GetSizeFactor() * code * 0.05;
        const int32_t across = static_cast<int32_t>(inches * 7200 * graph.horizontalScale);
        const int32_t down = static_cast<int32_t>(inches * 7200 * graph.verticalScale);
        const AxisScaleState* left = GetAxisScale(&graph, 0);
        ASSERT_NE(left, nullptr);
        EXPECT_NEAR(left->ValueToCoord(left->low), plot.bottom - down, 1) << int(code);
        EXPECT_NEAR(left->ValueToCoord(left->high), plot.top + down, 1) << int(code);
        ObservationPositions positions(&graph, nullptr);
        EXPECT_NEAR(positions.At(0), plot.left + across, 1) << int(code);
        EXPECT_NEAR(positions.At(2), plot.right - across, 1) << int(code);
    }
}

// The row of group labels under a graph's own observation labels turns when
// level labels would run into each other: 45 degrees with the automatic
// angle, the axis' own angle otherwise; the axis grows to hold the turned
// row, and the turned labels carry ink below the level row.
TEST(ScaleObjects, CrowdedGroupLabelsAreTurned) {
    const struct {
        const char* prefix;  // group names are this and a number
        uint8_t angleCode;   // 0 automatic, 1 is 90 degrees, 7 level
        int want;
    } cases[] = {
        {"G", 0, 0},
        {"A much longer group name ", 0, 45},
        {"A much longer group name ", 1, 90},
        {"G", 1, 0},
    };
    for (const auto& c : cases) {
        Graph graph(nullptr);
        std::vector<double> values(24);
        for (int i = 0; i < 24; ++i) values[static_cast<size_t>(i)] = i % 5;
        graph.AddDataLayers(kLayerLine, 0, {values.data()}, 24, nullptr);
        graph.PrepareLayers();
        std::vector<std::string> labels;
        for (int i = 0; i < 24; ++i) labels.push_back(std::to_string(i % 2));
        graph.SetObsLabels(labels);
        ObsGrpLabel groups;
        for (int g = 0; g < 12; ++g) {
            groups.labels.push_back(c.prefix + std::to_string(g + 1));
            groups.lastObservation.push_back(2 * g + 1);
        }
        graph.SetObsGroupLabels(groups);
        graph.GetAttributes()->axes[2].labelAngle = graph.GetAttributes()->axes[2].effectiveAngle = c.angleCode;
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 400, 96));
        graph.Draw();
        auto* time = dynamic_cast<TimeScaleObject*>(graph.GetChild(4));
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->groupAngle, c.want) << c.prefix << " " << int(c.angleCode);
        if (c.want == 0) continue;
        // Turned names reach far below two level rows of text.
        GraphDevice* device = graph.GetDevice();
        const int32_t twoRows = static_cast<int32_t>(3 * device->lineHeight / graph.verticalScale);
        EXPECT_GT(time->height, twoRows) << c.want;
        int ink = 0;
        const int32_t below = graph.frameRect.bottom + 3 * device->lineHeight;
        for (int y = below; y < device->GetDC()->Height(); ++y)
            for (int x = 0; x < device->GetDC()->Width(); ++x) ink += (device->GetDC()->PixelAt(x, y) & 0xFF) < 0x60;
        EXPECT_GT(ink, 50) << c.want;
    }
}

// A quarterly line graph whose bottom or left axis turns its labels by an
// angle code (0 automatic, 1 is 90 degrees, 4 is 45, 10 is -45): how far
// the axis reaches out from the frame (graph units), and the dark pixels
// drawn beyond the frame on that side.
struct TurnedAxis {
    int32_t depth = 0;
    int ink = 0;
};
TurnedAxis DrawTurnedAxis(int axis, uint8_t code) {
    Graph graph(nullptr);
    std::vector<double> values(20);
    for (int i = 0; i < 20; ++i) values[static_cast<size_t>(i)] = 1000 + 37 * (i % 7);
    GraphLayer* layer = graph.AddDataLayers(kLayerLine, 0, {values.data()}, 20, nullptr);
    vsample range;
    range.InitCalendar(3, "1990Q1", 0);
    range.SetObsCount(20);
    layer->dateRange = std::make_shared<vsample>(range);
    layer->frequency = range.frequency;
    graph.PrepareLayers();
    GraphAxisAttributes& record = graph.GetAttributes()->axes[static_cast<size_t>(axis)];
    record.labelAngle = record.effectiveAngle = code;
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 360, 96));
    graph.Draw();
    TurnedAxis result;
    const GraphObject* object = graph.GetChild(axis == 2 ? 4 : 0);
    if (!object) return result;
    result.depth = axis == 2 ? object->height : object->width;
    platform::DeviceContext* dc = graph.GetDevice()->GetDC();
    const Rect& plot = graph.frameRect;
    for (int y = 0; y < dc->Height(); ++y)
        for (int x = 0; x < dc->Width(); ++x) {
            const bool beyond = axis == 2 ? y > plot.bottom + 1 : x < plot.left - 1;
            if (beyond) result.ink += (dc->PixelAt(x, y) & 0xFF) < 0x60;
        }
    return result;
}

// Labels turned by the axis' angle: date labels under the frame reach
// deeper the steeper they stand; value labels left of it stand narrower
// upright than level. Each is drawn where the axis made room for it.
TEST(ScaleObjects, LabelsTurnByTheAxisAngle) {
    const TurnedAxis levelDates = DrawTurnedAxis(2, 0);
    const TurnedAxis levelValues = DrawTurnedAxis(0, 0);
    ASSERT_GT(levelDates.ink, 30);
    ASSERT_GT(levelValues.ink, 30);
    const struct {
        int axis;
        uint8_t code;
        int deeper;  // 1: deeper than level, -1: shallower, 0: about as deep
    } cases[] = {
        {2, 4, 1}, {2, 1, 1}, {2, 10, 1}, {0, 1, -1}, {0, 4, 0},
    };
    for (const auto& c : cases) {
        const TurnedAxis turned = DrawTurnedAxis(c.axis, c.code);
        const TurnedAxis& level = c.axis == 2 ? levelDates : levelValues;
        if (c.deeper > 0) {
            EXPECT_GT(turned.depth, level.depth * 3 / 2) << c.axis << " " << int(c.code);
        } else if (c.deeper < 0) {
            EXPECT_LT(turned.depth, level.depth * 2 / 3) << c.axis << " " << int(c.code);
        }
        EXPECT_GT(turned.ink, level.ink / 2) << c.axis << " " << int(c.code);
    }
    // Upright dates reach deeper than slanted ones.
    EXPECT_GT(DrawTurnedAxis(2, 1).depth, DrawTurnedAxis(2, 4).depth);
}

// The label of the top tick of a left axis stands half above the frame:
// the axis' box reaches up by what it takes, half a line level, half the
// label's width upright, so that the layout leaves it room.
TEST(ScaleObjects, EndLabelsBeyondTheFrameAreMeasured) {
    std::vector<double> values;
    for (int i = 0; i <= 97; ++i) values.push_back(i);
    for (const uint8_t code : {0, 1}) {
        Graph graph(nullptr);
        graph.AddDataLayers(kLayerLine, 0, {values.data()}, static_cast<int32_t>(values.size()), nullptr);
        graph.PrepareLayers();
        GraphAxisAttributes& record = graph.GetAttributes()->axes[0];
        record.labelAngle = record.effectiveAngle = code;
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 360, 96));
        graph.Draw();
        const AxisScaleState* scale = GetAxisScale(&graph, 0);
        ASSERT_NE(scale, nullptr);
        ASSERT_EQ(scale->high, 100);
        const GraphObject* left = graph.GetChild(0);
        GraphDevice* device = graph.GetDevice();
        const double reach = -left->y * graph.verticalScale;
        const double h = device->lineHeight - device->internalLeading - device->externalLeading;
        const double want = code == 0 ? h / 2 + device->internalLeading : device->TextWidth("100") / 2.0;
        EXPECT_NEAR(reach, want, device->internalLeading + 2) << int(code);
        EXPECT_GE(left->height, graph.height) << int(code);
    }
}

// A layer of a matrix's rows has no dates: its observation axis numbers
// the observations 1 to n, as on an undated page, and draws them below the
// frame; a histogram's axis is left to its own scale.
TEST(ScaleObjects, AnAxisWithoutDatesNumbersItsObservations) {
    const double values[] = {3, 40, 97, 12, 5, 8, 60, 1, 22, 30};
    Graph graph(nullptr);
    graph.AddDataLayers(kLayerLine, 0, {values}, 10, nullptr);
    graph.PrepareLayers();
    const vsample* range = GetGraphDateRange(&graph);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->count, 10);
    EXPECT_STREQ(range->FormatObsLabel(0).c_str(), "1");
    EXPECT_STREQ(range->FormatObsLabel(9).c_str(), "10");
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 360, 96));
    graph.Draw();
    platform::DeviceContext* dc = graph.GetDevice()->GetDC();
    int ink = 0;
    for (int y = graph.frameRect.bottom + 8; y < dc->Height(); ++y)
        for (int x = 0; x < dc->Width(); ++x) ink += (dc->PixelAt(x, y) & 0xFF) < 0x60;
    EXPECT_GT(ink, 20) << "no labels below the frame";

    Graph histogram(nullptr);
    histogram.AddDataLayers(kLayerHistogram, 0, {values}, 10, nullptr);
    EXPECT_EQ(GetGraphDateRange(&histogram), nullptr);
}

// With mirrored dual scales an axis without series repeats its partner's
// scale on its own side: the same range mapped to the same places, its
// labels drawn right of the frame; without the option that side is empty.
TEST(ScaleObjects, AMirroredScaleRepeatsItsPartnerOnTheOtherSide) {
    const double values[] = {3, 40, 97, 12};
    for (const bool mirrored : {false, true}) {
        Graph graph(nullptr);
        graph.AddDataLayers(kLayerLine, 0, {values}, 4, nullptr);
        graph.PrepareLayers();
        if (mirrored) graph.GetAttributes()->scaleFlags |= 0x01;
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 360, 96));
        graph.Draw();
        const AxisScaleState* left = GetAxisScale(&graph, 0);
        ASSERT_NE(left, nullptr);
        auto* right = dynamic_cast<DataScaleObject*>(graph.GetChild(1));
        platform::DeviceContext* dc = graph.GetDevice()->GetDC();
        // Beside the frame, not below it, where the last observation's
        // label may reach past the frame's edge.
        int ink = 0;
        for (int y = 0; y < std::min(dc->Height(), graph.frameRect.bottom); ++y)
            for (int x = graph.frameRect.right + 2; x < dc->Width(); ++x) ink += (dc->PixelAt(x, y) & 0xFF) < 0x60;
        if (!mirrored) {
            EXPECT_EQ(right, nullptr);
            EXPECT_EQ(ink, 0);
            continue;
        }
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->RecordAxis(), 0);
        EXPECT_EQ(right->state.low, left->low);
        EXPECT_EQ(right->state.high, left->high);
        for (const double v : {0.0, 50.0, 100.0}) EXPECT_EQ(right->state.ValueToCoord(v), left->ValueToCoord(v)) << v;
        EXPECT_GT(ink, 30);
        // The series still belong to the left axis alone.
        EXPECT_EQ(graph.GetAttributes()->axes[1].useCount, 0);
    }
}

// A graph's own observation labels turn by the axis' angle too: upright,
// the axis reaches down by the longest label rather than a line.
TEST(ScaleObjects, OwnObservationLabelsTurnByTheAxisAngle) {
    int32_t depth[2] = {0, 0};
    for (const uint8_t code : {0, 1}) {
        Graph graph(nullptr);
        std::vector<double> values(12);
        for (int i = 0; i < 12; ++i) values[static_cast<size_t>(i)] = i % 4;
        graph.AddDataLayers(kLayerLine, 0, {values.data()}, 12, nullptr);
        graph.PrepareLayers();
        std::vector<std::string> labels;
        for (int i = 0; i < 12; ++i) labels.push_back("Season " + std::to_string(i + 1));
        graph.SetObsLabels(labels);
        graph.GetAttributes()->axes[2].labelAngle = graph.GetAttributes()->axes[2].effectiveAngle = code;
        graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 400, 96));
        graph.Draw();
        auto* time = dynamic_cast<TimeScaleObject*>(graph.GetChild(4));
        ASSERT_NE(time, nullptr);
        depth[code] = time->height;
        if (code == 0) continue;
        GraphDevice* device = graph.GetDevice();
        const double along = device->TextWidth("Season 12") / graph.verticalScale;
        EXPECT_GT(depth[1], depth[0] + along / 2);
    }
}

// A rotated bar graph of twelve observations with labels of its own, in
// three groups when `grouped`, its left axis' labels at an angle code (7
// level, 4 is 45 degrees): how wide the observation axis is (graph units)
// and the dark pixels left of the frame beyond the observation labels'
// column (where only group labels stand).
struct RotatedAxis {
    int32_t width = 0;
    int groupInk = 0;
};
RotatedAxis DrawRotatedOwnLabels(uint8_t code, bool grouped) {
    Graph graph(nullptr);
    std::vector<double> values(12);
    for (int i = 0; i < 12; ++i) values[static_cast<size_t>(i)] = 1 + i % 4;
    graph.AddDataLayers(0x20, 0x800000, {values.data()}, 12, nullptr);
    graph.PrepareLayers();
    std::vector<std::string> labels;
    for (int i = 0; i < 12; ++i) labels.push_back("Member " + std::to_string(i % 4 + 1));
    graph.SetObsLabels(labels);
    if (grouped) {
        ObsGrpLabel groups;
        for (int g = 0; g < 3; ++g) {
            groups.labels.push_back("Region " + std::to_string(g + 1));
            groups.lastObservation.push_back(4 * g + 3);
        }
        graph.SetObsGroupLabels(groups);
    }
    GraphAxisAttributes& record = graph.GetAttributes()->axes[0];
    record.labelAngle = record.effectiveAngle = code;
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 480, 96));
    graph.Draw();
    RotatedAxis result;
    auto* time = dynamic_cast<TimeScaleObject*>(graph.GetChild(4));
    if (!time) return result;
    result.width = time->width;
    GraphDevice* device = graph.GetDevice();
    const Rect& plot = graph.frameRect;
    const int column = static_cast<int>(plot.left - 3 * 100 * graph.horizontalScale - time->rotatedLabelDepth) - 8;
    for (int y = plot.top; y <= plot.bottom; ++y)
        for (int x = 0; x < column; ++x) result.groupInk += (device->GetDC()->PixelAt(x, y) & 0xFF) < 0x60;
    return result;
}

// Down the left axis of a rotated graph the observation labels slant by the
// axis' angle, taking less room across than level ones, and the group
// labels stand in a row of their own beyond them: the axis grows to hold
// it, and only then is there ink beyond the observation labels.
TEST(ScaleObjects, RotatedLabelsSlantAndKeepTheirGroupRow) {
    const RotatedAxis level = DrawRotatedOwnLabels(7, false);
    const RotatedAxis slanted = DrawRotatedOwnLabels(4, false);
    const RotatedAxis levelGrouped = DrawRotatedOwnLabels(7, true);
    const RotatedAxis slantedGrouped = DrawRotatedOwnLabels(4, true);
    ASSERT_GT(level.width, 0);
    EXPECT_LT(slanted.width, level.width);
    EXPECT_GT(levelGrouped.width, level.width * 3 / 2);
    EXPECT_GT(slantedGrouped.width, slanted.width * 3 / 2);
    EXPECT_EQ(level.groupInk, 0);
    EXPECT_GT(levelGrouped.groupInk, 40);
    EXPECT_GT(slantedGrouped.groupInk, 40);
}

// The room a label is squeezed into: its measured characters in digit
// widths, with half a blank and a unit of slack unless a group row stands
// beside it; only text wider than that shrinks.
TEST(ScaleObjects, TextFitterSqueezesOnlyWhatDoesNotFit) {
    Graph graph(nullptr);
    graph.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(64, 64, 96));
    GraphDevice* device = graph.GetDevice();
    GraphDeviceFont font;
    platform::FontSpec spec;
    spec.height = -13;
    font.Create(spec, 0, device);
    device->MeasureFontMetrics();
    const int32_t blank = device->TextWidth(" ");
    const double slack = (blank < 4 ? 1 : blank / 2.0) + 1;
    const double wide = device->TextWidth("WWWWWWWW");
    ASSERT_GT(wide, 40);
    const struct {
        int characters;
        bool grouped;
        const char* text;
        double available;  // 0: the text fits
    } cases[] = {
        {2, true, "WWWWWWWW", 20},
        {2, false, "WWWWWWWW", 20 + slack},
        {200, false, "WWWWWWWW", 0},
        {2, true, "", 0},
    };
    for (const auto& c : cases) {
        TextFitter fitter;
        fitter.Setup(c.characters, c.grouped, 10, device);
        const double want = c.available == 0 ? 1 : c.available / wide;
        EXPECT_DOUBLE_EQ(fitter.Shrink(c.text), want) << c.characters << " " << c.grouped;
    }
}

}  // namespace

