// Pictures of each kind of view graph for a reviewer (build/pictures/views/):
// single and multiple graphs, a scatter matrix, distribution, quantile and
// scatter-fit views made from their commands, a seasonal view, and the
// panel displays over cross-sections.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "statlayers/ob_view_graph.h"
#include "support/test_page.h"
#include "support/build_paths.h"

namespace {


// Draws the graph at its own size and 96 dpi into <name>.png; the file's size.
long Picture(viewObject* view, const std::string& name) {
    auto* graph = dynamic_cast<Graph*>(view);
    // Zero stands for a view that is no graph as well as for a file that was not written, and it
    // fails the callers' size check.
    if (!graph) return 0;
    const std::filesystem::path dir(BuildTreePath("pictures/views"));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    graph->UpdateLayout();
    graph->WriteBitmapImage(path.c_str(), 6, 1, 0, 0, 96);
    return std::filesystem::exists(path) ? static_cast<long>(std::filesystem::file_size(path)) : 0;
}

// Autocorrelated series X1, X2 and so on, the later ones correlated with X1 so that scatters and
// fits have something to show. The group is given raw pointers to series that held owns; held is
// declared first so that the group is destroyed before them.
struct Data {
    std::vector<std::unique_ptr<series>> held;
    series_list group{8};
    Data(int count, int observations) {
        // The fixed start value gives the same data on every run. It must not be zero, because
        // xorshift would then yield nothing but zeros. Both lambdas capture it by reference, so
        // each draw continues the stream across observations and series.
        uint64_t state = 0x9E3779B97F4A7C15ull;
        auto normal = [&state] {
            auto uniform = [&state] {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                // The shift keeps the top 53 bits and the divisor is 2 to the 53rd. Adding 0.5
                // keeps the result above zero, so the logarithm taken of it stays finite.
                return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
            };
            // Box-Muller transform: two uniform draws give one standard normal value.
            return std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
        };
        for (int k = 0; k < count; ++k) {
            held.push_back(std::make_unique<series>(("X" + std::to_string(k + 1)).c_str(), 1, 1, kSeriesStored));
            double level = 0;
            for (int i = 0; i < observations; ++i) {
                level = 0.7 * level + normal();
                // The share of X1 is added to the stored value only and does not feed back into
                // level. With a level of 0.9 and X1 at 0.5, X2 stores 1.2. X1 is already complete
                // by then, as the outer loop fills one series at a time.
                held.back()->SetValue(i, level + (k > 0 ? 0.6 * held[0]->Value(i) : 0));
            }
            group.AddMember(held.back().get(), 0, false, -1, true, nullptr);
        }
    }
};

// Builds a view the way a command does, from option words and an argument text. The caller takes
// ownership of the result, which is null on failure.
viewObject* Command(nobject* object, int code, std::vector<const char*> options, const char* arguments) {
    OptionList list;
    for (const char* option : options) list.Add(option);
    // The call writes its outcome back through this copy: 52 when a view was made, 0 when not.
    int viewCode = code;
    viewObject* view = CreateGraphViewFromCommand(object, &viewCode, list, vstring(arguments));
    EXPECT_EQ(viewCode, view ? 52 : 0);
    return view;
}

// The name in each row serves as both the trace label and the picture's file name, so names must
// differ or one picture overwrites another.
TEST(ViewPictures, EachKindOfView) {
    TestPage page(kFrequencyQuarterly, "1990Q1", 120);
    Data data(4, 120);
    struct Case {
        const char* name;
        nobject* object;
        int code;
        std::vector<const char*> options;
        const char* arguments;
    };
    const Case cases[] = {
        {"line_one_series", data.held[0].get(), 70, {}, ""},
        {"bar_group", &data.group, 71, {}, ""},
        {"line_multiple", &data.group, 70, {"M"}, ""},
        {"scatter_matrix", &data.group, 87, {}, ""},
        {"scatter_lower_matrix", &data.group, 87, {"L"}, ""},
        {"distplot_hist_kernel_theory", data.held[0].get(), 83, {}, "hist kernel theory(dist=normal)"},
        {"distplot_group_cdf", &data.group, 83, {}, "cdf"},
        {"qqplot_theory", data.held[0].get(), 84, {}, "theory"},
        {"qqplot_empirical_one_graph", &data.group, 84, {"S"}, "empirical"},
        {"scatter_fits", &data.group, 77, {}, "linefit nnfit(d=2) cellipse"},
        {"seasonal_split", data.held[0].get(), 85, {}, ""},
        {"boxplot_group", &data.group, 86, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<viewObject> view(Command(c.object, c.code, c.options, c.arguments));
        ASSERT_TRUE(view) << ErrorCode();
        // The size floor of 2000 bytes only catches a missing or almost empty picture; how it
        // looks is left to the person viewing it.
        EXPECT_GT(Picture(view.get(), c.name), 2000);
        // Clears whatever the row left pending, so that an error code printed for a later row is
        // that row's own.
        ClearError();
    }
}

// The 400 observations split into 20 cross-sections of 20. The data is one continuous run, so the
// level carries over from the end of one cross-section into the start of the next.
TEST(ViewPictures, PanelDisplays) {
    TestPage page(kFrequencyAnnual, "1990", 400, 20);
    Data data(1, 400);
    for (const char* word : {"PANEL=MEAN2SD", "PANEL=MED10", "PANEL=MEDMXMN", "PANEL=COMBINE", "PANEL=INDIVIDUAL"}) {
        SCOPED_TRACE(word);
        std::unique_ptr<viewObject> view(Command(data.held[0].get(), 70, {word}, ""));
        ASSERT_TRUE(view) << ErrorCode();
        // Skips the six characters of "PANEL=", which every word in the list must therefore begin
        // with: PANEL=MED10 is saved as panel_med10.
        std::string name = std::string("panel_") + (word + 6);
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_GT(Picture(view.get(), name), 2000);
    }
}

// A group's several graphs one per cross-section: lines by cross-section
// and series, and a scatter matrix of each cross-section; and the group's
// cross-sections combined in one graph and in a graph per series; and the
// mean and median summaries in a graph per series.
TEST(ViewPictures, IndividualPanelsOfAGroup) {
    // Four cross-sections of 20 years each and three series keep the number of graphs on one
    // picture small.
    TestPage page(kFrequencyAnnual, "1990", 80, 4);
    Data data(3, 80);
    const struct {
        const char* name;
        int code;
        std::vector<const char*> options;
    } cases[] = {{"panel_individual_by_series", 70, {"PANEL=I", "M"}},
                 {"panel_individual_scatter_matrices", 77, {"PANEL=I", "MULT=M"}},
                 {"panel_combined_group", 70, {"PANEL=C"}},
                 {"panel_combined_by_series", 70, {"PANEL=C", "M"}},
                 {"panel_means_by_series", 70, {"PANEL=MEAN2SD", "M"}},
                 {"panel_medians_by_series", 70, {"PANEL=MEDIAN", "M"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<viewObject> view(Command(&data.group, c.code, c.options, ""));
        ASSERT_TRUE(view) << ErrorCode();
        EXPECT_GT(Picture(view.get(), c.name), 2000);
    }
}

}  // namespace
