// The eigenvalue graphs as graph objects: one graph per kind asked, a
// multiple graph of several, a spike graph for one point, the scree plot's
// reference line at the mean eigenvalue, and the refusals.
#include "stats/pca/eigenvalue_graphs.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "stats/pca/eigen_results.h"

namespace {

// Builds eigenvalue results by hand, with no decomposition behind them, and checks the graph
// objects EigenvalueGraphs makes from them. A result here holds just the count, the values and
// their total. Each returned graph goes into a unique_ptr, and the tests walk its children or
// layers to see what was drawn. The error state lives outside the fixture, so it is cleared after
// each test.
EigenResults Eigenvalues(std::vector<double> values) {
    EigenResults eigen;
    eigen.n = static_cast<int>(values.size());
    eigen.total = 0;
    for (double v : values) eigen.total += v;
    eigen.eigenvalues = std::move(values);
    return eigen;
}

// Returns the first draw object in child order, or null when the graph has none, so callers must
// test the result before reading it.
const DrawObj* FirstLine(const Graph& graph) {
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (const GraphObject* child = graph.GetChild(c); child && child->GetKind() == kDrawObjKind)
            return static_cast<const DrawObj*>(child);
    return nullptr;
}

class EigenvalueGraphsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(EigenvalueGraphsTest, OneGraphPerKindAndAMultipleGraphOfSeveral) {
    const EigenResults eigen = Eigenvalues({2.0, 0.7, 0.3});
    std::unique_ptr<Graph> scree(EigenvalueGraphs(eigen, 3, kScreeGraph, nullptr, false, NA));
    ASSERT_TRUE(scree) << ErrorCode();
    EXPECT_FALSE(scree->IsMultiple());
    const DrawObj* line = FirstLine(*scree);
    ASSERT_NE(line, nullptr);
    // The total is 2.0 + 0.7 + 0.3 = 3.0 over three eigenvalues, which puts the line at 1.0.
    EXPECT_DOUBLE_EQ(line->firstPosition, 1.0) << "the mean of the eigenvalues";
    EXPECT_EQ(line->axis, 0);
    // Indents of 0.1 inch on both axes (codes of 0.05 inch).
    EXPECT_EQ(scree->GetAttributes()->horizontalIndent, 2);
    EXPECT_EQ(scree->GetAttributes()->verticalIndent, 2);

    std::unique_ptr<Graph> all(EigenvalueGraphs(eigen, 3, kScreeGraph | kDifferenceGraph | kCumulativeGraph, nullptr,
                                                false, NA));
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->IsMultiple());
    int members = 0;
    // A multiple graph may have children of other kinds, so only those that are graphs themselves
    // are counted.
    for (int c = 0; c < all->GetChildCount(); ++c)
        if (const GraphObject* child = all->GetChild(c)) members += child->GetKind() == kGraphKind;
    EXPECT_EQ(members, 3);
}

TEST_F(EigenvalueGraphsTest, OnePointIsASpike) {
    const EigenResults eigen = Eigenvalues({2.0, 1.0});
    std::unique_ptr<Graph> scree(EigenvalueGraphs(eigen, 1, kScreeGraph, nullptr, false, NA));
    ASSERT_TRUE(scree);
    ASSERT_GE(scree->LayerCount(), 1);
    // One component is asked for although two eigenvalues exist, so the requested count decides
    // the layer type.
    EXPECT_TRUE(scree->GetLayer(0)->IsTypeExact(kLayerSpike, 0));
}

TEST_F(EigenvalueGraphsTest, Refusals) {
    const EigenResults eigen = Eigenvalues({2.0, 1.0});
    EXPECT_EQ(EigenvalueGraphs(eigen, 0, kScreeGraph, nullptr, false, NA), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNonPositiveNumber);
    // Without this the error of the zero count would still be pending at the last check.
    ClearError();
    const EigenResults one = Eigenvalues({2.0});
    EXPECT_EQ(EigenvalueGraphs(one, 1, kDifferenceGraph, nullptr, false, NA), nullptr);
    EXPECT_FALSE(ErrorPending()) << "no differences of one eigenvalue, and no error";
}

}  // namespace
