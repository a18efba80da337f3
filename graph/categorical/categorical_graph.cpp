// Building categorical graphs: classifying the observations by the factors, the statistics per category, the panels, their titles, boxes and charts, and the common scales.
#include "graph/categorical/categorical_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/numbers/box_plot_summary.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/error_codes_recent.h"
#include "data/categories/category_dims.h"
#include "data/categories/category_labels.h"
#include "data/categories/category_source.h"
#include "data/categories/category_statistics.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kOptionLegend = 13;
// Every label names the dimensions in the order the factors were listed.
constexpr uint32_t kLabelFlags = kLabelReverse;

// A page series as a factor.
class SeriesCategorySource : public CategorySource {
public:
    explicit SeriesCategorySource(series* s) : series_(s), alpha_(s->IsTextValued() != 0) {}
    bool IsAlpha() const override { return alpha_; }
    bool IsPlainNumeric() const override { return !alpha_ && series_->IsPlainNumeric(); }
    double Value(int observation) const override { return alpha_ ? 0.0 : series_->Value(observation); }
    std::string Text(int observation) const override { return alpha_ ? series_->GetText(observation).c_str() : ""; }
    std::string DisplayText(int observation) const override {
        if (alpha_) return Text(observation);
        const double v = series_->Value(observation);
        if (IsNA(v)) return "NA";
        char text[40];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    std::string Title(bool displayName) const override {
        return displayName ? series_->GetDisplayNameOrName().c_str() : series_->GetNameText().c_str();
    }

private:
    series* series_;
    bool alpha_;
};

std::vector<uint8_t> RangeMask(int count, int first, int last) {
    std::vector<uint8_t> mask(static_cast<size_t>(count), 0);
    for (int d = std::max(first, 0); d <= last && d < count; ++d) mask[static_cast<size_t>(d)] = 1;
    return mask;
}

bool AnySet(const std::vector<uint8_t>& mask) {
    return std::any_of(mask.begin(), mask.end(), [](uint8_t b) { return b != 0; });
}

class CategoricalGraphBuilder {
public:
    explicit CategoricalGraphBuilder(const CategoricalGraphRequest& request) : request_(request) {}
    Graph* Run();

private:
    bool Construct();
    std::string Text(const std::vector<uint8_t>& mask, const int* slots) const {
        char buffer[512];
        dims_.CellLabelMasked(buffer, sizeof buffer, slots, mask, true, kLabelFlags, 0);
        return buffer;
    }
    // A panel's title names the dimensions it does not fix after " by "
    // ("Means by SEX for REGION=2"); the main title does not.
    std::string Title(const std::vector<uint8_t>& mask, const int* slots, bool by = true) const {
        char buffer[512];
        dims_.CellTitle(buffer, sizeof buffer, slots, &mask, true, nullptr, by, kLabelFlags, 0);
        return buffer;
    }
    // The values of series `s` at the observations of the cell (a dimension
    // at its All slot takes every category), in observation order.
    std::vector<double> CellValues(const int* slots) const;
    Graph* NewPanel();
    void FinishPanel(Graph* panel, const std::string& title);
    bool BuildBoxPlots();
    bool BuildContractedChart();
    void ApplyCommonScales();

    const CategoricalGraphRequest& request_;
    ByCreateOpt options_;
    int statistic_ = kStatisticRawData;
    std::vector<std::unique_ptr<SeriesCategorySource>> sources_;
    std::unique_ptr<series_list> factorGroup_;
    std::vector<int> positions_;   // page observations classified
    std::vector<std::vector<double>> values_;  // per data series, by page observation
    CategoryCoding coding_;
    CategoryDims dims_;            // permuted: the within factors first, the series dimension in its place
    int factorCount_ = 0, withinCount_ = 0, seriesDimension_ = 0, seriesCount_ = 0;
    int graphCount_ = 1, cellsPerGraph_ = 1, uniqueWithin_ = 0;
    std::vector<uint8_t> commonMask_, uniqueMask_, acrossMask_, withinMask_, titleMask_, memberTitleMask_;
    // Entries of the coding ordered by cell, with each cell's start.
    std::vector<int> byCell_, cellStart_;
    Graph* main_ = nullptr;
    std::vector<Graph*> panels_;
    std::vector<std::vector<int>> panelSlots_;
};

bool CategoricalGraphBuilder::Construct() {
    options_ = request_.options;
    statistic_ = request_.statistic;
    if (!options_.Validate(true)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorFactorListedTwice, "", nullptr);
        return false;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    const sample& range = *page->pageSample;
    seriesCount_ = static_cast<int>(request_.data.size());
    if (seriesCount_ < 1) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    // 1. The observations of the sample.
    for (long long i = range.first; i <= range.last; ++i)
        if (range.IsIncluded(i)) positions_.push_back(static_cast<int>(i));
    // 2. The factors in slot order, "@SERIES" last.
    factorCount_ = options_.FactorCount();
    withinCount_ = options_.withinCount;
    const int seriesSlot = options_.SeriesSlot();
    std::vector<int> factorSlots;
    std::string names;
    for (int s = 0; s < factorCount_; ++s) {
        if (s == seriesSlot) continue;
        factorSlots.push_back(s);
        names += options_.factors[s].name + " ";
    }
    factorGroup_ = std::make_unique<series_list>(30);
    const bool given = request_.factors.size() == factorSlots.size();
    if (!factorSlots.empty() && !given) {
        factorGroup_->AddItems(names.c_str(), false, true, kItemExpressions, false, nullptr);
        if (ErrorPending()) return false;
    }
    for (int k = 0; k < static_cast<int>(factorSlots.size()); ++k) {
        series* factor = given ? request_.factors[static_cast<size_t>(k)] : factorGroup_->GetMemberSeries(k);
        if (!factor || ErrorPending()) return false;
        sources_.push_back(std::make_unique<SeriesCategorySource>(factor));
    }
    // 3. Observations where an excluding factor is missing leave.
    for (size_t k = 0; k < factorSlots.size(); ++k) {
        if (!(options_.factors[factorSlots[k]].flags & kFactorExcludeNA)) continue;
        const SeriesCategorySource& source = *sources_[k];
        std::erase_if(positions_, [&source](int obs) {
            return source.IsAlpha() ? source.Text(obs).empty() : IsNA(source.Value(obs));
        });
    }
    values_.resize(static_cast<size_t>(seriesCount_));
    for (int s = 0; s < seriesCount_; ++s) {
        series* member = request_.data[static_cast<size_t>(s)];
        values_[static_cast<size_t>(s)].resize(static_cast<size_t>(std::max(range.last + 1, 0)));
        for (int i = 0; i <= range.last; ++i) values_[static_cast<size_t>(s)][static_cast<size_t>(i)] = member->Value(static_cast<int>(i));
    }
    // 4. One dimension per factor, each inserted first.
    coding_ = CategoryCoding(static_cast<int>(positions_.size()));
    std::vector<int> map(static_cast<size_t>(std::max(range.last + 1, 0)), 0);
    for (size_t e = 0; e < positions_.size(); ++e) map[static_cast<size_t>(positions_[e])] = static_cast<int>(e);
    for (size_t k = 0; k < factorSlots.size(); ++k) {
        const ByFactor& factor = options_.factors[factorSlots[k]];
        std::vector<int> working = positions_;
        uint32_t flags = (factor.flags & 0x3FFFFFF) | kDimInsertFirst;
        const int binType = statistic_ == 16 ? static_cast<int>(kBinDistinct) : factor.binType;
        if (!coding_.AddSeriesDimension(*sources_[k], working, map.data(), binType, factor.binCount, nullptr, &flags)) {
            if (!ErrorPending()) SetError(kErrorTooManyGraphCategories);
            return false;
        }
    }
    // 5. The series dimension, one slot per series.
    dims_ = coding_.dims;
    std::vector<std::string> seriesNames, displayNames;
    for (series* member : request_.data) {
        seriesNames.emplace_back(member->GetNameText().c_str());
        displayNames.emplace_back(member->GetDisplayNameOrName().c_str());
    }
    const uint32_t seriesFlags = seriesSlot >= 0 ? (options_.factors[seriesSlot].flags & 0x3FFFFFF) : 0;
    if (!dims_.AddDimension(seriesCount_, seriesFlags & ~kDimInsertFirst,
                            std::make_shared<NvMatrixColumnLabels>(seriesNames, displayNames, statistic_,
                                                                   request_.parameter * 0.0001))) {
        SetError(kErrorTooManyGraphCategories);
        return false;
    }
    // 6. The series dimension moves to the place of its slot: dimension d
    // is the factor of slot n - 1 - d.
    const int n = factorCount_;
    seriesDimension_ = n - 1 - (seriesSlot >= 0 ? seriesSlot : 0);
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n - 1; ++i) order[static_cast<size_t>(i)] = i < seriesDimension_ ? i : i + 1;
    order[static_cast<size_t>(n - 1)] = seriesDimension_;
    dims_ = dims_.Permute(order, true);
    // 7. The size limits.
    graphCount_ = 1;
    cellsPerGraph_ = 1;
    for (int d = 0; d < n; ++d) (d < withinCount_ ? cellsPerGraph_ : graphCount_) *= dims_.SlotCount(d);
    if (graphCount_ > kMaxCategoricalGraphs) {
        SetError(kErrorTooManyGraphs);
        return false;
    }
    if (cellsPerGraph_ > kMaxCategoriesPerGraph) {
        SetError(kErrorTooManyGraphCategories);
        return false;
    }
    uniqueWithin_ = statistic_ == kStatisticRawData ? withinCount_
                                                    : std::min(options_.GetUniqueWithin(false), withinCount_);
    // 8. The masks.
    commonMask_ = RangeMask(n, uniqueWithin_, withinCount_ - 1);
    uniqueMask_ = RangeMask(n, 0, uniqueWithin_ - 1);
    acrossMask_ = RangeMask(n, withinCount_, n - 1);
    memberTitleMask_ = acrossMask_;
    titleMask_ = RangeMask(n, 0, -1);
    withinMask_ = RangeMask(n, 0, withinCount_ - 1);
    if (seriesCount_ == 1) {
        withinMask_[static_cast<size_t>(seriesDimension_)] = 0;
        if (seriesDimension_ >= withinCount_) {
            memberTitleMask_[static_cast<size_t>(seriesDimension_)] = 0;
            titleMask_[static_cast<size_t>(seriesDimension_)] = 1;
        }
    }
    // The entries of every coding cell, in observation order.
    const int cells = coding_.dims.CellCount();
    cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
    for (int cell : coding_.cells) ++cellStart_[static_cast<size_t>(cell) + 1];
    for (int c = 0; c < cells; ++c) cellStart_[static_cast<size_t>(c) + 1] += cellStart_[static_cast<size_t>(c)];
    std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
    byCell_.resize(coding_.cells.size());
    for (size_t e = 0; e < coding_.cells.size(); ++e) byCell_[static_cast<size_t>(next[static_cast<size_t>(coding_.cells[e])]++)] = static_cast<int>(e);
    return true;
}

std::vector<double> CategoricalGraphBuilder::CellValues(const int* slots) const {
    // The slots of the factor dimensions in the coding's own order, a
    // dimension at its All slot free.
    const CategoryDims& codingDims = coding_.dims;
    std::vector<int> codingSlot(static_cast<size_t>(codingDims.Count()));
    for (int j = 0; j < codingDims.Count(); ++j) {
        const int d = j < seriesDimension_ ? j : j + 1;
        const bool all = dims_.HasAllSlot(d) && slots[d] == dims_.SlotCount(d) - 1;
        codingSlot[static_cast<size_t>(j)] = all ? -1 : slots[d];
    }
    const std::vector<double>& column = values_[static_cast<size_t>(slots[seriesDimension_])];
    std::vector<int> entries;
    CellCursor cursor;
    cursor.InitWhole(codingDims);
    do {
        bool match = true;
        for (int j = 0; j < codingDims.Count() && match; ++j)
            match = codingSlot[static_cast<size_t>(j)] < 0 || cursor.Slot(j) == codingSlot[static_cast<size_t>(j)];
        if (!match) continue;
        const int c = cursor.Offset();
        entries.insert(entries.end(), byCell_.begin() + cellStart_[static_cast<size_t>(c)],
                       byCell_.begin() + cellStart_[static_cast<size_t>(c) + 1]);
    } while (cursor.Next());
    std::sort(entries.begin(), entries.end());
    std::vector<double> out;
    out.reserve(entries.size());
    for (int e : entries) {
        const double v = column[static_cast<size_t>(positions_[static_cast<size_t>(e)])];
        if (!IsNA(v)) out.push_back(v);
    }
    return out;
}

Graph* CategoricalGraphBuilder::NewPanel() {
    if (graphCount_ == 1) return main_;
    auto* panel = new Graph(main_);
    return panel;
}

void CategoricalGraphBuilder::FinishPanel(Graph* panel, const std::string& title) {
    if (panel == main_) return;
    if (!title.empty()) panel->AddText(title.c_str(), 0, 1);
    main_->AddChild(panel);
    panels_.push_back(panel);
}

bool CategoricalGraphBuilder::BuildBoxPlots() {
    // The first within dimension holds the boxes; the others group them.
    CellCursor cursor;
    cursor.InitWhole(dims_);
    const int n = dims_.Count();
    const std::vector<uint8_t> boxMask = RangeMask(n, 0, withinCount_ > 0 ? 0 : -1);
    do {
        std::vector<BPStruct> boxes;
        CellCursor within = cursor;
        do {
            const std::vector<double> values = CellValues(within.Slots());
            BPStruct box;
            std::string label = Text(boxMask, within.Slots());
            if (label.empty()) label = Text(withinMask_, within.Slots());
            ComputeBoxStats(&box, values.data(), static_cast<int>(values.size()), BoxStatOptions{}, label.c_str());
            if (ErrorPending()) return false;
            boxes.push_back(std::move(box));
        } while (within.NextSelected(withinMask_, true));
        Graph* panel = NewPanel();
        panel->GetAttributes()->creationOptions = std::make_unique<BoxPlotOptions>(BoxPlotOptions{0, 1});
        auto* layer = static_cast<BoxPlotLayer*>(panel->AddLayer(kLayerBoxPlot, request_.flags & 0x800000, 32000));
        if (!layer || ErrorPending()) return false;
        layer->SetBoxStatistics(boxes);
        panel->IndexLayers();
        panel->PrepareLayers();
        panelSlots_.emplace_back(cursor.Slots(), cursor.Slots() + n);
        FinishPanel(panel, graphCount_ > 1 ? Title(memberTitleMask_, cursor.Slots()) : std::string());
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::BuildContractedChart() {
    // The statistic of every cell of every series, margins included.
    CategoryValueTable table = CategoryValueTable::FromDims(dims_);
    const int codingCells = coding_.dims.CellCount();
    for (int s = 0; s < seriesCount_; ++s) {
        std::vector<double> result;
        ComputeCellStatistic(&result, values_[static_cast<size_t>(s)].data(), positions_.data(), coding_, statistic_,
                             kNAModeSkip, request_.parameter * 0.0001);
        if (ErrorPending()) return false;
        std::copy(result.begin(), result.end(), table.values->begin() + static_cast<long>(s) * codingCells);
    }
    const int n = dims_.Count();
    CellCursor cursor;
    cursor.InitWhole(dims_);
    do {
        // Columns: the unique-within cells (elements); rows: the common-within
        // cells (observations).
        std::vector<std::vector<double>> columns;
        std::vector<std::string> elementNames, observationLabels;
        CellCursor unique = cursor;
        do {
            std::vector<double> column;
            CellCursor common = unique;
            do {
                column.push_back((*table.values)[static_cast<size_t>(common.Offset())]);
                if (columns.empty()) observationLabels.push_back(Text(commonMask_, common.Slots()));
            } while (common.NextSelected(commonMask_, true));
            columns.push_back(std::move(column));
            elementNames.push_back(Text(uniqueMask_, unique.Slots()));
        } while (unique.NextSelected(uniqueMask_, true));
        Graph* panel = NewPanel();
        std::vector<const double*> data;
        for (const auto& column : columns) data.push_back(column.data());
        const int rows = columns.empty() ? 0 : static_cast<int>(columns.front().size());
        GraphLayer* layer = panel->AddDataLayers(request_.type, request_.flags & 0x800000, data, rows, nullptr);
        if (!layer) return false;
        // The categories under the bars.
        auto* bars = dynamic_cast<BarLayer*>(layer);
        if (bars && AnySet(commonMask_)) bars->categoryLabels = observationLabels;
        panel->PrepareLayers();
        for (size_t k = 0; k < elementNames.size(); ++k)
            if (GraphElementStyle* style = panel->GetElement(static_cast<int>(k))) style->name = elementNames[k];
        const bool line = (request_.type & 0xF0) == 0x10 || (request_.type & 0xF0) == 0x50 || request_.type == 3;
        panel->SetOption(kOptionLegend, columns.size() > 1 && (options_.favorLegend || line) ? 1 : 0);
        // The chart's own copy of its values: the columns end with this loop.
        panelSlots_.emplace_back(cursor.Slots(), cursor.Slots() + n);
        FinishPanel(panel, graphCount_ > 1 ? Title(memberTitleMask_, cursor.Slots()) : std::string());
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

void CategoricalGraphBuilder::ApplyCommonScales() {
    // Panels that agree on every dimension whose factor asks for an
    // independent value scale share their value axes.
    const int n = dims_.Count();
    std::vector<bool> independent(static_cast<size_t>(n), false);
    for (int d = withinCount_; d < n; ++d) {
        const int slot = n - 1 - d;
        independent[static_cast<size_t>(d)] = (options_.factors[slot].flags & kFactorIndependentY) != 0;
    }
    const auto key = [&](size_t p) {
        std::vector<int> k;
        for (int d = 0; d < n; ++d)
            if (independent[static_cast<size_t>(d)]) k.push_back(panelSlots_[p][static_cast<size_t>(d)]);
        return k;
    };
    std::vector<bool> done(panels_.size(), false);
    bool shared = false;
    for (size_t p = 0; p < panels_.size(); ++p) {
        if (done[p]) continue;
        std::vector<size_t> group;
        for (size_t q = p; q < panels_.size(); ++q)
            if (!done[q] && key(q) == key(p)) {
                group.push_back(q);
                done[q] = true;
            }
        if (group.size() >= 2) shared = true;
        for (int axis = 0; axis < 4; ++axis) {
            double low = INFINITY, high = -INFINITY;
            int integer = 1;
            for (size_t q : group)
                for (int l = 0; l < panels_[q]->LayerCount(); ++l)
                    panels_[q]->GetLayer(l)->UpdateAxisRange(axis, &low, &high, &integer);
            const bool present = std::isfinite(low) && std::isfinite(high) && low < high;
            for (size_t q : group) {
                if (shared && present) panels_[q]->SetAxisRange(axis, 3, low, high);
                else panels_[q]->SetAxisRange(axis, 0, NA, NA);
            }
        }
    }
}

Graph* CategoricalGraphBuilder::Run() {
    if (!Construct()) return nullptr;
    main_ = graphCount_ == 1 ? new Graph(nullptr) : new Graph(0, 0x10, nullptr);
    const bool box = (request_.type & 0x0FF00000) == kLayerBoxPlot;
    const bool built = box || statistic_ == kStatisticRawData ? BuildBoxPlots() : BuildContractedChart();
    if (!built) {
        delete main_;
        return nullptr;
    }
    CellCursor first;
    first.InitWhole(dims_);
    std::string title = Title(titleMask_, first.Slots(), false);
    if (graphCount_ == 1) {
        const std::string member = Title(memberTitleMask_, first.Slots());
        if (AnySet(memberTitleMask_) && !member.empty()) title = title.empty() ? member : title + "\r\n" + member;
    } else {
        ApplyCommonScales();
        // Panels in rows of the last across factor's categories when there
        // are two across factors or more.
        const int acrossFactors = factorCount_ - withinCount_ - (seriesDimension_ >= withinCount_ && seriesCount_ == 1 ? 1 : 0);
        Graph::ArrangeMultiple(main_, acrossFactors < 2 ? -1 : dims_.SlotCount(withinCount_));
    }
    if (!title.empty()) main_->AddText(title.c_str(), 0, 1);
    return main_;
}

}  // namespace

Graph* BuildCategoricalGraph(const CategoricalGraphRequest& request) {
    if (ErrorPending()) return nullptr;
    CategoricalGraphBuilder builder(request);
    return builder.Run();
}
