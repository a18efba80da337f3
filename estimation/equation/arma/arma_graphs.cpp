// The graph forms of the ARMA structure view (inverse roots against the
// unit circle, the actual and model correlograms as spikes, the impulse
// responses with bands of two standard errors) and the matrices its SAVE
// option stores.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/equation/arma/arma_views.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns given result vectors into graphs and stored matrices. The three graph builders follow one
// course: give up with null if an error is pending, lay the numbers out as columns, add them as a
// data layer, call PrepareLayers, then set styles, axes and text. A unique_ptr holds the graph
// until the last error test, so a failure on the way frees it and success passes it to the caller.
// The two-graph builders hang their members on a holder. Of the matrix functions, one tests
// whether a name can take a result, and the other repeats that test before it writes.
constexpr int kLeftAxis = 0;
constexpr int kBottomAxis = 2;
constexpr int kOptionPatterns = 6;
constexpr int kOptionLegend = 13;
constexpr int kSolid = 0;
constexpr int kDashed = 1;
constexpr int64_t kDefaultColour = -1;
constexpr double kPi = 3.141592653589793;
constexpr int kCirclePoints = 128;
constexpr char kPlusMinus = static_cast<char>(177);
// Members of the two-graph views stand in one column, 0.5 inch apart
// across and 1.5 inches down.
constexpr int kColumnSpacing = 50, kRowSpacing = 150;

void ArrangeInOneColumn(Graph& holder) { Graph::Align(&holder, 1, kColumnSpacing, kRowSpacing); }

}  // namespace

// The caller owns the returned graph; null means that an error was pending or came up on the way.
// Real and imaginary parts of unequal length are cut to the shorter, and an empty list of sets
// still gives the circle.
Graph* MakeInverseRootsGraph(const std::vector<InverseRootSet>& sets, const char* title, uint32_t circleColour) {
    if (ErrorPending()) return nullptr;
    // The columns share one length, 128 for the circle or more if a set has more roots. What a
    // column does not use stays NA: a set of 3 roots leaves 125 rows missing.
    size_t points = kCirclePoints;
    for (const InverseRootSet& set : sets) points = std::max(points, std::min(set.real.size(), set.imaginary.size()));
    // Columns in pairs, the second of each on the bottom axis: the circle's
    // cosines and sines, then per set the roots' imaginary and real parts,
    // so that the roots stand with their real parts across.
    std::vector<std::vector<double>> data(2 + 2 * sets.size(), std::vector<double>(points, NA));
    for (int i = 0; i < kCirclePoints; ++i) {
        // Dividing by one less than the count puts the last point at +pi, on top of the first at
        // -pi, so the line closes.
        const double angle = -kPi + i * 2 * kPi / (kCirclePoints - 1);
        data[0][static_cast<size_t>(i)] = std::cos(angle);
        data[1][static_cast<size_t>(i)] = std::sin(angle);
    }
    // Starts below any value, so without roots the axis bound falls to its least value, 1.5.
    double largest = std::numeric_limits<double>::lowest();
    bool legend = false;
    for (size_t s = 0; s < sets.size(); ++s) {
        const InverseRootSet& set = sets[s];
        legend = legend || !set.legend.empty();
        const size_t n = std::min(set.real.size(), set.imaginary.size());
        for (size_t j = 0; j < n; ++j) {
            data[2 + 2 * s][j] = set.imaginary[j];
            data[3 + 2 * s][j] = set.real[j];
            largest = std::max({largest, std::fabs(set.real[j]), std::fabs(set.imaginary[j])});
        }
    }
    // These point into data, which must not be resized before the layer has been added.
    std::vector<const double*> columns;
    for (const std::vector<double>& column : data) columns.push_back(column.data());
    auto graph = std::make_unique<Graph>(nullptr);
    GraphLayer* layer = graph->AddDataLayers(kLayerXYPair, 0, columns, static_cast<int32_t>(points), nullptr);
    if (!layer || ErrorPending()) return nullptr;
    graph->PrepareLayers();
    graph->SetAxisScale(kLeftAxis, 0, 0);
    // The circle a line without symbols, each set of roots its own symbol
    // without a line, in the colours of the first elements.
    for (int k = 0; k < static_cast<int>(columns.size()); ++k)
        if (GraphElementStyle* style = graph->GetElement(k)) {
            // Elements come two to a pair: 0 and 1 give -1, the circle; 2 and 3 give set 0; 4 and
            // 5 give set 1.
            const int set = k / 2 - 1;
            style->linePattern = set < 0 ? 0 : 0x80;
            style->symbol = set < 0 ? 0x80 : static_cast<uint8_t>(1 + set);
            style->name.clear();
            // A circleColour of 0 leaves the colours as the graph assigned them; any other value
            // also moves the sets to the Palette13 colours.
            if (set < 0 && circleColour != 0) style->color = circleColour;
            if (set >= 0 && circleColour != 0) style->color = Palette13(set);
            if (set >= 0 && k % 2 == 0) style->name = sets[static_cast<size_t>(set)].legend;
        }
    // Both axes get the same symmetric range, which with the square frame below keeps the circle
    // round. A largest part of 0.9 gives -1.5 to 1.5 and one of 2.3 gives -2.4 to 2.4, so the
    // outermost root stays clear of the frame.
    const double bound = largest < 1.4 ? 1.5 : largest + 0.1;
    graph->SetAxisRange(kLeftAxis, 2, -bound, bound);
    graph->SetAxisRange(kBottomAxis, 2, -bound, bound);
    graph->AddLine(kLeftAxis, 0.0, kDefaultColour, kDashed, 0.25);
    graph->AddLine(kBottomAxis, 0.0, kDefaultColour, kDashed, 0.25);
    graph->SetOption(kOptionLegend, legend ? 1 : 0);
    graph->SetFrameSizeFromText(vstring("3"), vstring("3"));
    graph->SetSeriesAxis(1, kBottomAxis);
    graph->SetSeriesAxis(0, kLeftAxis);
    graph->AddText(title, 0, 1);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

// The four vectors start at lag 0 and must be equally long, since the size of actual alone sets
// the number of lags: 13 elements mean lags 1 to 12. Fewer than two elements return null without
// setting an error.
Graph* MakeArmaCorrelogramGraph(const std::vector<double>& actual, const std::vector<double>& model,
                                const std::vector<double>& actualPartial, const std::vector<double>& modelPartial) {
    if (ErrorPending()) return nullptr;
    const int lags = static_cast<int>(actual.size()) - 1;
    if (lags < 1) return nullptr;
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    const struct {
        const std::vector<double>* actual;
        const std::vector<double>* model;
        const char* title;
    } kMembers[2] = {{&actual, &model, "Autocorrelation"}, {&actualPartial, &modelPartial, "Partial autocorrelation"}};
    for (const auto& member : kMembers) {
        // Lags 1 to L: lag 0 is 1 in both and says nothing.
        std::vector<double> a(member.actual->begin() + 1, member.actual->end());
        std::vector<double> m(member.model->begin() + 1, member.model->end());
        auto graph = std::make_unique<Graph>(holder.get());
        const std::vector<const double*> columns{a.data(), m.data()};
        if (!graph->AddDataLayers(kLayerSpike | kLayerMixedWithLines, 0, columns, lags, nullptr) || ErrorPending())
            return nullptr;
        graph->PrepareLayers();
        graph->SetAxisScale(kLeftAxis, 0, 0);
        // Elements follow the order of the columns, so 0 is the actual series and 1 the model's.
        if (GraphElementStyle* style = graph->GetElement(0)) style->name = "Actual";
        if (GraphElementStyle* style = graph->GetElement(1)) style->name = "Theoretical";
        graph->AddLine(kLeftAxis, 0.0, kDefaultColour, kSolid, 1.0);
        graph->SetFrameSizeFromText(vstring("6"), vstring("2"));
        graph->AddText(member.title, 0, 1);
        // From here the holder has charge of the member; an earlier return frees it through its
        // own pointer.
        holder->AddChild(graph.release());
    }
    ArrangeInOneColumn(*holder);
    if (ErrorPending()) return nullptr;
    return holder.release();
}

// The size of response sets the number of periods, and the other three vectors must hold at least
// as many elements. An empty response returns null without setting an error. longRun may be
// missing and matters only to the accumulated graph.
Graph* MakeArmaImpulseGraph(const std::vector<double>& response, const std::vector<double>& responseSe,
                            const std::vector<double>& accumulated, const std::vector<double>& accumulatedSe,
                            double longRun) {
    if (ErrorPending()) return nullptr;
    const int periods = static_cast<int>(response.size());
    if (periods < 1) return nullptr;
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    const std::string band = std::string(1, kPlusMinus) + " 2 S.E.";
    const struct {
        const std::vector<double>* value;
        const std::vector<double>* se;
        const char* title;
        bool accumulated;
    } kMembers[2] = {{&response, &responseSe, "Impulse Response ", false},
                     {&accumulated, &accumulatedSe, "Accumulated Response ", true}};
    for (const auto& member : kMembers) {
        std::vector<double> upper(static_cast<size_t>(periods)), lower(upper);
        // Each starts at the opposite extreme, so if the bands are missing throughout, low stays
        // above high and the test for the long-run line fails.
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        for (size_t j = 0; j < static_cast<size_t>(periods); ++j) {
            const double x = (*member.value)[j], s = (*member.se)[j];
            // A missing value or standard error blanks both bands for that period, not the value's
            // own column. A response of 0.5 with a standard error of 0.1 gives 0.7 and 0.3.
            upper[j] = IsMissing(x) || IsMissing(s) ? NA : x + 2 * s;
            lower[j] = IsMissing(x) || IsMissing(s) ? NA : x - 2 * s;
            if (!IsMissing(lower[j])) low = std::min(low, lower[j]);
            if (!IsMissing(upper[j])) high = std::max(high, upper[j]);
        }
        auto graph = std::make_unique<Graph>(holder.get());
        const std::vector<const double*> columns{member.value->data(), upper.data(), lower.data()};
        if (!graph->AddDataLayers(kLayerLine, 0, columns, periods, nullptr) || ErrorPending()) return nullptr;
        graph->PrepareLayers();
        graph->SetAxisScale(kLeftAxis, 0, 0);
        // The value in one style, the two bands in another.
        graph->SetOption(kOptionPatterns, -1);
        graph->SetElementPresetStyle(0, 0);
        graph->SetElementPresetStyle(1, 1);
        graph->SetElementPresetStyle(2, 1);
        if (GraphElementStyle* style = graph->GetElement(1)) style->name = band;
        if (GraphElementStyle* style = graph->GetElement(2)) style->name.clear();
        graph->SetOption(kOptionLegend, 0);
        // The long-run level is drawn only strictly inside the range that the bands span. With
        // bands from 0.3 to 2.1, a level of 1.8 gets a line and one of 5 gets none.
        if (member.accumulated && !IsMissing(longRun) && longRun > low && longRun < high)
            graph->AddLine(kLeftAxis, longRun, kDefaultColour, kSolid, 0.25);
        graph->SetFrameSizeFromText(vstring("6"), vstring("2"));
        graph->AddText((std::string(member.title) + band).c_str(), 0, 1);
        holder->AddChild(graph.release());
    }
    ArrangeInOneColumn(*holder);
    if (ErrorPending()) return nullptr;
    return holder.release();
}

// True means that the name can be used: it is empty and nothing will be stored, it is free, or a
// plain matrix holds it. No object is changed, so the test can come before the results are worked
// out.
bool CheckResultMatrixName(const std::string& name) {
    if (ErrorPending() || name.empty()) return !ErrorPending();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    nobject* existing = page->FindObject(name.c_str(), 0, false);
    // A failed lookup is taken as a free name, so its error must not outlive the test.
    if (ErrorPending()) ClearError();
    // Vectors and series are matrices too, of one column: only a plain
    // matrix takes the result.
    if (existing && (!dynamic_cast<Matrix*>(existing) || dynamic_cast<Vector*>(existing))) {
        SetErrorWithChars(kErrorDifferentType, name.c_str(), "");
        return false;
    }
    return true;
}

// Each inner vector becomes one row of the matrix. An empty name is a success that stores nothing,
// and history is used only when a new object is made.
bool SaveResultMatrix(const std::string& name, const std::vector<std::vector<double>>& rows,
                      const std::string& history) {
    if (ErrorPending() || name.empty()) return !ErrorPending();
    if (!CheckResultMatrixName(name)) return false;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int r = static_cast<int>(rows.size());
    int c = 0;
    // The longest row sets the width and shorter ones are filled up with NA. Rows of 3 and 1
    // elements make a 2 by 3 matrix whose second row ends in two NAs.
    for (const std::vector<double>& row : rows) c = std::max(c, static_cast<int>(row.size()));
    // A polynomial without roots stores nothing.
    if (r == 0 || c == 0) return true;
    nobject* found = page->FindObject(name.c_str(), 0, false);
    if (ErrorPending()) ClearError();
    auto* existing = dynamic_cast<Vector*>(found) ? nullptr : dynamic_cast<Matrix*>(found);
    // Owns only a newly made matrix. One that was found belongs to the page and is resized in
    // place, so it must not be freed here.
    std::unique_ptr<Matrix> made;
    Matrix* target = existing;
    if (!target) {
        made = std::make_unique<Matrix>(c, r);
        target = made.get();
    } else {
        target->Resize(c, r, NA, false);
        if (ErrorPending()) return false;
    }
    // The matrix calls take the column first, so place j of row i is passed as (j, i).
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            *target->ElementAt(j, i) = j < static_cast<int>(rows[static_cast<size_t>(i)].size())
                                           ? rows[static_cast<size_t>(i)][static_cast<size_t>(j)]
                                           : NA;
    target->MarkModified();
    // A new matrix gets its name only after its elements are written, and release gives up
    // ownership of it at that point.
    if (made) FinishNewObject(made.release(), name.c_str(), false, false, history.c_str(), nullptr, false);
    return !ErrorPending();
}
