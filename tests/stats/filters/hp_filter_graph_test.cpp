// The graph the Hodrick-Prescott filter returns, drawn on a 96-dpi image:
// one frame, the series and its trend on the right scale above the cycle on
// the left scale, the two groups of curves apart at every observation, and
// the title centred above the frame rather than over the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "graph/axes/scale_objects.h"
#include "graph/axes/value_axis.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "stats/filters/hp_filter_run.h"
#include "tests/stats/filters/unemp_page_fixture.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

using HPFilterGraphTest = UnemploymentPageTest;

bool Dark(uint32_t pixel) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    return std::max({r, g, b}) < 120 && std::abs(r - b) < 30 && std::abs(r - g) < 30;
}

TEST_F(HPFilterGraphTest, TheCycleLiesBelowTheSeriesAndTrendAndTheTitleAboveTheFrame) {
    OptionList options;
    options.Add("lambda=1600");
    std::unique_ptr<viewObject> view(HodrickPrescottFilter(*y_, options, vstring("tr cyc")));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr);
    ASSERT_FALSE(graph->IsMultiple()) << "one graph, not panels";
    // The series and trend on the right axis, the cycle on the left.
    EXPECT_EQ(graph->GetElement(0)->effectiveAxis, 1);
    EXPECT_EQ(graph->GetElement(1)->effectiveAxis, 1);
    EXPECT_EQ(graph->GetElement(2)->effectiveAxis, 0);

    const int width = static_cast<int>(std::lround(graph->GetWidthInches() * 96));
    const int height = static_cast<int>(std::lround(graph->GetHeightInches() * 96));
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph->Draw();
    const Rect frame = graph->frameRect;
    ASSERT_GT(frame.bottom - frame.top, 100);

    // Curves apart: at each observation the cycle's highest point (on the
    // left scale) lies below the lower of the series and trend (on the
    // right scale).
    const AxisScaleState* left = GetAxisScale(graph, 0);
    const AxisScaleState* right = GetAxisScale(graph, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const GraphLayer* layer = graph->GetLayer(0);
    ASSERT_EQ(layer->SeriesCount(), 3);
    int compared = 0, closest = frame.bottom;
    for (int i = 0; i < static_cast<int>(layer->sample.included.size()); ++i) {
        const int32_t sourceY = right->ValueToCoord(layer->series[0]->GetValue(i));
        const int32_t trendY = right->ValueToCoord(layer->series[1]->GetValue(i));
        const int32_t cycleY = left->ValueToCoord(layer->series[2]->GetValue(i));
        if (sourceY == OffScaleCoord || trendY == OffScaleCoord || cycleY == OffScaleCoord) continue;
        ++compared;
        closest = std::min(closest, cycleY - std::max(sourceY, trendY));
        EXPECT_GE(cycleY, frame.top);
        EXPECT_LE(cycleY, frame.bottom);
        EXPECT_GE(std::min(sourceY, trendY), frame.top);
    }
    EXPECT_EQ(compared, 168);
    EXPECT_GT(closest, 0) << "the cycle crosses the series or its trend";

    // The title: a text centred above the frame, and no dark ink inside the
    // plot (the curves are coloured; frame and ticks stay at its edges).
    const GrTextObject* title = nullptr;
    for (int k = 0; k < graph->GetChildCount(); ++k)
        if (GraphObject* child = graph->GetChild(k); child && child->GetKind() == kTextObjectKind) {
            auto* text = static_cast<GrTextObject*>(child);
            if (std::string(text->text.begin(), text->text.end()).rfind("Hodrick-Prescott Filter (lambda=1600)", 0) == 0)
                title = text;
        }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->positionCode, 3);
    EXPECT_LT(title->y + title->height, 0);
    EXPECT_NEAR(title->x + title->width / 2.0, graph->width / 2.0, 1);
    platform::DeviceContext* image = graph->GetDevice()->GetDC();
    int darkInside = 0, darkAbove = 0;
    for (int y = 0; y < height; ++y)
        for (int x = frame.left + 8; x < frame.right - 8; ++x) {
            if (!Dark(image->PixelAt(x, y))) continue;
            if (y > frame.top + 8 && y < frame.bottom - 8) ++darkInside;
            if (y < frame.top - 2) ++darkAbove;
        }
    EXPECT_EQ(darkInside, 0);
    EXPECT_GT(darkAbove, 50) << "the title is drawn above the frame";
}

}  // namespace
