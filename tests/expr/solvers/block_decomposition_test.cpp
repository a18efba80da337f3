// Block decomposition: the components of random digraphs against scipy,
// the solution order and the feedback ordering checked edge by edge, the
// small cases by their exact orders, and chains as long as a model may be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "expr/solvers/block_decomposition.h"
#include "expr/solvers/solver_model.h"

namespace {

// The generator of block_decomposition_reference.py.
struct Lcg {
    uint64_t x;
    int Next(int bound) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((x >> 33) % static_cast<uint64_t>(bound));
    }
};

std::vector<std::vector<int>> RandomGraph(int n, int degree10, uint64_t seed) {
    Lcg r{seed};
    std::vector<std::vector<int>> refs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int k = (r.Next(2 * degree10 + 1) + 5) / 10;
        for (int e = 0; e < k; ++e) refs[static_cast<size_t>(i)].push_back(r.Next(n));
    }
    return refs;
}

struct Decomposition {
    std::vector<int> order, sizes, feedback, starts;
    int blocks = 0;
};

Decomposition Decompose(const ModelIncidence& graph) {
    Decomposition d;
    d.blocks = BlockDecomposition(graph, d.order, d.sizes, d.feedback, true);
    d.starts = BlockStarts(d.sizes);
    return d;
}

// Checks what every decomposition must give: a permutation; every edge into
// its own block or an earlier one; in a recursive block every edge into the
// block goes to an earlier position (self-references aside); in a
// simultaneous block, once the feedback variables are given, every edge
// among the other equations goes to an earlier position.
void ExpectSound(const ModelIncidence& graph, const Decomposition& d) {
    const int n = graph.rows;
    ASSERT_EQ(static_cast<int>(d.order.size()), n);
    std::vector<int> position(static_cast<size_t>(n), -1), blockOf(static_cast<size_t>(n), -1);
    for (int p = 0; p < n; ++p) {
        ASSERT_EQ(position[static_cast<size_t>(d.order[static_cast<size_t>(p)])], -1);
        position[static_cast<size_t>(d.order[static_cast<size_t>(p)])] = p;
    }
    ASSERT_EQ(d.starts.back(), n);
    for (int b = 0; b < d.blocks; ++b)
        for (int p = d.starts[static_cast<size_t>(b)]; p < d.starts[static_cast<size_t>(b) + 1]; ++p)
            blockOf[static_cast<size_t>(d.order[static_cast<size_t>(p)])] = b;
    for (int i = 0; i < n; ++i) {
        int b = blockOf[static_cast<size_t>(i)];
        int feedbackStart = d.starts[static_cast<size_t>(b) + 1] - d.feedback[static_cast<size_t>(b)];
        for (int q = graph.rowStarts[static_cast<size_t>(i)]; q < graph.rowStarts[static_cast<size_t>(i) + 1]; ++q) {
            int j = graph.columnIndex[static_cast<size_t>(q)];
            ASSERT_LE(blockOf[static_cast<size_t>(j)], b) << i << " -> " << j;
            if (j == i || blockOf[static_cast<size_t>(j)] != b) continue;
            if (position[static_cast<size_t>(i)] >= feedbackStart || position[static_cast<size_t>(j)] >= feedbackStart)
                continue;
            EXPECT_LT(position[static_cast<size_t>(j)], position[static_cast<size_t>(i)]) << i << " -> " << j;
        }
    }
}

TEST(BlockDecompositionTest, RandomGraphsSplitIntoScipysComponents) {
    // block_decomposition_reference.py: n, mean degree x 10, seed, scipy's
    // component count and the checksum of its labels.
    const struct {
        int n, degree10;
        uint64_t seed;
        int components;
        uint64_t checksum;
    } rows[] = {
        {12, 15, 1, 5, 168ull},
        {50, 15, 2, 47, 41077ull},
        {300, 10, 3, 289, 8644922ull},
        {1000, 8, 4, 1000, 333833500ull},
        {2000, 11, 5, 1985, 2657818861ull},
        {2000, 20, 6, 674, 927816136ull},
        {2000, 13, 7, 1567, 2097298827ull},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seed);
        ModelIncidence graph = ModelIncidence::FromReferences(row.n, RandomGraph(row.n, row.degree10, row.seed), false);
        Decomposition d = Decompose(graph);
        ExpectSound(graph, d);
        // Components: each simultaneous block is one, each equation of a
        // recursive block is one of its own.
        std::vector<int> smallest(static_cast<size_t>(row.n));
        int components = 0;
        for (int b = 0; b < d.blocks; ++b) {
            int first = d.starts[static_cast<size_t>(b)], end = d.starts[static_cast<size_t>(b) + 1];
            if (d.feedback[static_cast<size_t>(b)] == 0) {
                for (int p = first; p < end; ++p) smallest[static_cast<size_t>(d.order[static_cast<size_t>(p)])] = d.order[static_cast<size_t>(p)];
                components += end - first;
                continue;
            }
            EXPECT_GT(end - first, 1);
            int low = *std::min_element(d.order.begin() + first, d.order.begin() + end);
            for (int p = first; p < end; ++p) smallest[static_cast<size_t>(d.order[static_cast<size_t>(p)])] = low;
            ++components;
        }
        EXPECT_EQ(components, row.components);
        uint64_t checksum = 0;
        const uint64_t modulus = (1ull << 61) - 1;
        for (int v = 0; v < row.n; ++v)
            checksum = (checksum + static_cast<uint64_t>(v + 1) * static_cast<uint64_t>(smallest[static_cast<size_t>(v)] + 1)) % modulus;
        EXPECT_EQ(checksum, row.checksum);
    }
}

TEST(BlockDecompositionTest, SmallModels) {
    const struct {
        const char* what;
        int n;
        std::vector<std::vector<int>> refs;
        std::vector<int> order, sizes, feedback;
    } rows[] = {
        {"no cycle: one recursive block in dependency order", 4, {{1}, {2, 3}, {3}, {}},
         {3, 2, 1, 0}, {4}, {0}},
        {"two-equation cycle", 2, {{1}, {0}}, {0, 1}, {2}, {1}},
        {"self-reference only: a recursive block", 3, {{0}, {0, 1}, {1, 2}}, {0, 1, 2}, {3}, {0}},
        {"a cycle between recursive runs", 5, {{}, {0, 2}, {1}, {2}, {3, 0}},
         {0, 2, 1, 3, 4}, {1, 2, 2}, {0, 1, 0}},
        // Every node depends on the two others: all score 4 and the last
        // one scanned, 2, is the feedback node picked; then 1 closes a cycle
        // with 0 and becomes feedback too.
        {"ties go to the last candidate", 3, {{1, 2}, {0, 2}, {0, 1}}, {0, 1, 2}, {3}, {2}},
        {"repeated references are one entry", 2, {{1, 1, 1}, {0, 0}}, {0, 1}, {2}, {1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ModelIncidence graph = ModelIncidence::FromReferences(row.n, row.refs, true);
        Decomposition d = Decompose(graph);
        ExpectSound(graph, d);
        EXPECT_EQ(d.order, row.order);
        EXPECT_EQ(d.sizes, row.sizes);
        EXPECT_EQ(d.feedback, row.feedback);
    }
    ModelIncidence repeated = ModelIncidence::FromReferences(2, {{1, 1, 1}, {0, 1, 0}}, false);
    EXPECT_EQ(repeated.columnIndex, (std::vector<int>{1, 0, 1}));
}

// The model's structure: an equation that reads its own variable in the
// period solved leaves its recursive run as a simultaneous block of one.
TEST(BlockDecompositionTest, SelfLoopsAreBlocksOfTheirOwn) {
    const struct {
        const char* what;
        std::vector<std::vector<int>> refs;
        std::vector<char> selfLoops;
        std::vector<int> order, starts, feedback;
    } rows[] = {
        // x = 3t; v = 0.25v + x; y = v + 1; q = y.
        {"in the middle of a run", {{0}, {1, 0}, {2, 1}, {3, 2}}, {0, 1, 0, 0}, {0, 1, 2, 3}, {0, 1, 2, 4}, {0, 1, 0}},
        {"alone", {{0}}, {1}, {0}, {0, 1}, {1}},
        {"two in a row", {{0}, {1, 0}}, {1, 1}, {0, 1}, {0, 1, 2}, {1, 1}},
        {"none: one recursive run", {{0}, {1, 0}, {2, 1}}, {0, 0, 0}, {0, 1, 2}, {0, 3}, {0}},
        // A self loop inside a cycle stays with the cycle's block.
        {"inside a cycle", {{0, 1}, {1, 0}}, {1, 0}, {0, 1}, {0, 2}, {1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int n = static_cast<int>(row.refs.size());
        std::unique_ptr<ModelBlockStructure> made =
            AnalyzeBlockStructure(ModelIncidence::FromReferences(n, row.refs, false), &row.selfLoops);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->order, row.order);
        EXPECT_EQ(made->blockStarts, row.starts);
        EXPECT_EQ(made->feedbackCounts, row.feedback);
        EXPECT_EQ(made->blockCount, static_cast<int>(row.feedback.size()));
    }
}

TEST(BlockDecompositionTest, FeedbackOrderingOfARing) {
    // A ring 0 -> 1 -> ... -> 5 -> 0 with the chord 3 -> 0: one block whose
    // feedback variables, once given, leave the others solvable in turn.
    ModelIncidence graph = ModelIncidence::FromReferences(6, {{1}, {2}, {3}, {4, 0}, {5}, {0}}, true);
    Decomposition d = Decompose(graph);
    ExpectSound(graph, d);
    ASSERT_EQ(d.blocks, 1);
    EXPECT_EQ(d.feedback[0], 1);
}

TEST(BlockDecompositionTest, RestrictIncidenceRenumbersAndSorts) {
    ModelIncidence graph = ModelIncidence::FromReferences(4, {{1, 2, 3}, {0}, {3, 1}, {2}}, false);
    ModelIncidence part = RestrictIncidence(graph, {3, 2, 0});
    EXPECT_EQ(part.rowStarts, (std::vector<int>{0, 1, 2, 4}));
    // Row 0 is graph row 3 (-> 2, local 1); row 1 is row 2 (-> 3, local 0);
    // row 2 is row 0 (-> 2 and 3, local 1 and 0, sorted).
    EXPECT_EQ(part.columnIndex, (std::vector<int>{1, 0, 0, 1}));
}

TEST(BlockDecompositionTest, ChainsOfTheModelLimitDecompose) {
    const int n = 300000;
    std::vector<std::vector<int>> chain(static_cast<size_t>(n)), ring(static_cast<size_t>(n)), twoWay(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) chain[static_cast<size_t>(i)].push_back(i + 1);
        ring[static_cast<size_t>(i)].push_back((i + 1) % n);
        twoWay[static_cast<size_t>(i)] = {(i + 1) % n, (i + n - 1) % n};
    }
    Decomposition d = Decompose(ModelIncidence::FromReferences(n, chain, true));
    ASSERT_EQ(d.blocks, 1);
    EXPECT_EQ(d.feedback[0], 0);
    EXPECT_EQ(d.order.front(), n - 1);
    EXPECT_EQ(d.order.back(), 0);

    ModelIncidence ringGraph = ModelIncidence::FromReferences(n, ring, true);
    d = Decompose(ringGraph);
    ExpectSound(ringGraph, d);
    ASSERT_EQ(d.blocks, 1);
    EXPECT_EQ(d.feedback[0], 1);

    ModelIncidence twoWayGraph = ModelIncidence::FromReferences(n, twoWay, true);
    d = Decompose(twoWayGraph);
    ExpectSound(twoWayGraph, d);
    ASSERT_EQ(d.blocks, 1);
    EXPECT_GT(d.feedback[0], 0);
}

}  // namespace
