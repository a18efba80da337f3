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
#include "data/categories/category_dims.h"
#include "data/categories/category_labels.h"
#include "data/categories/category_source.h"
#include "data/categories/category_statistics.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kOptionLegend = 13;
// Display format codes above this one are dates and other pictures.
constexpr int kLastNumberFormat = 111;
constexpr int kTextAtTop = 3;
constexpr int kNoObservationLabels = 20;
constexpr uint32_t kHorizontalLayout = 0x800000;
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
        // Dates and mapped values read as the series shows them.
        if (series_->GetValueMap() || (series_->cellFormat.part0.word & 0xFF) > kLastNumberFormat) {
            vstring shown = series_->GetMappedText(observation);
            shown.Trim();
            if (!shown.IsEmpty()) return shown.c_str();
        }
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

// The first dimension that a mask picks, or -1.
int FirstPicked(const std::vector<uint8_t>& mask) {
    for (size_t d = 0; d < mask.size(); ++d)
        if (mask[d]) return static_cast<int>(d);
    return -1;
}

// A title centred above the frame of a graph.
void AddTitle(Graph* graph, const std::string& title) {
    if (title.empty()) return;
    if (GrTextObject* text = graph->AddText(title.c_str(), 0, 1)) text->positionCode = kTextAtTop;
}

}  // namespace

std::string JoinAxisTitle(const std::vector<std::string>& labels) {
    std::string text;
    std::vector<size_t> starts;
    for (const std::string& label : labels) {
        if (!text.empty()) text += ", ";
        starts.push_back(text.size());
        text += label;
    }
    if (text.size() > 60) return std::string();
    if (text.size() <= 30) return text;
    // Two lines, broken before the label (not the first) that starts
    // nearest the middle, when one starts within 29 characters of it.
    const double middle = text.size() / 2.0;
    size_t best = 0;
    for (size_t k = 1; k < starts.size(); ++k)
        if (best == 0 || std::fabs(starts[k] - middle) < std::fabs(starts[best] - middle)) best = k;
    if (best == 0 || std::fabs(starts[best] - middle) > 29) return std::string();
    std::string head = text.substr(0, starts[best]);
    if (labels.size() == 2) head.resize(head.size() - 2);
    head.erase(head.find_last_not_of(' ') + 1);
    return head + "\r\n" + text.substr(starts[best]);
}

namespace {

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
    // The entries of the coding (indices into positions_) whose factor
    // slots match `slots` of the permuted dimensions, the series dimension
    // aside; a dimension at its All slot takes every category. In
    // observation order.
    std::vector<int> CellEntries(const int* slots) const;
    // The present values of the cell's series at the cell's observations.
    std::vector<double> CellValues(const int* slots) const;
    Graph* NewPanel();
    void FinishPanel(Graph* panel, const std::string& title);
    // Names the panel's elements, shows or hides its legend, records its
    // across slots and finishes it.
    void CompletePanel(Graph* panel, const std::vector<std::string>& names, bool legend, const CellCursor& cursor);
    bool BuildBoxPlots();
    bool BuildContractedChart();
    bool BuildRawSeries();
    bool BuildContractedXY();
    bool BuildRawXY();
    // Distribution and quantile-quantile layers of every category (with
    // `pairs`, of the first series against each other one).
    bool BuildRawStatLayers(bool pairs);
    // The statistical layers of one cell, its elements named by their own
    // name and the cell's label.
    bool AddCellLayers(Graph* panel, const CellCursor& within, const std::vector<uint8_t>& cellMask, bool pairs,
                       bool scatter, int cell, std::vector<std::string>* names);
    void ApplyCommonScales();
    void ShareAxes(uint32_t independentBit, const std::vector<int>& axes);
    // A cursor over the whole table; with XY pairing the first series (the
    // X variable of every category) is no category of its own.
    void InitCursor(CellCursor* cursor) const {
        if (xyPairing_) cursor->InitRestricted(dims_, seriesDimension_, 1, seriesCount_ - 1);
        else cursor->InitWhole(dims_);
    }
    // The statistic of every cell of every series (the series dimension in
    // its place), margins included; false with the error pending.
    bool ComputeTable(CategoryValueTable* table) const;
    std::string SeriesLabel(int s) const {
        char label[256];
        dims_.DimensionLabel(label, sizeof label, seriesDimension_, s, kLabelFlags, 0);
        return label;
    }

    const CategoricalGraphRequest& request_;
    ByCreateOpt options_;
    int statistic_ = kStatisticRawData;
    std::vector<std::unique_ptr<SeriesCategorySource>> sources_;
    std::unique_ptr<series_list> factorGroup_;
    workfile* page_ = nullptr;
    long long first_ = 0, last_ = -1;  // the page sample's range
    std::vector<int> positions_;   // page observations classified
    std::vector<std::vector<double>> values_;  // per data series, by page observation
    CategoryCoding coding_;
    CategoryDims dims_;            // permuted: the within factors first, the series dimension in its place
    int factorCount_ = 0, withinCount_ = 0, seriesDimension_ = 0, seriesCount_ = 0;
    int graphCount_ = 1, cellsPerGraph_ = 1, uniqueWithin_ = 0;
    bool xyPairing_ = false;
    uint32_t statisticalKind_ = 0;  // flag bits 16-17: 1 scatter fits, 2 distributions, 3 quantile plots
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
    // Factors handed in as series need no reading as expressions.
    const bool given = !request_.factors.empty();
    if (!options_.Validate(true, !given)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorFactorListedTwice, "", nullptr);
        return false;
    }
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (!page_ || !page_->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    const sample& range = *page_->pageSample;
    first_ = range.first;
    last_ = range.last;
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
    if (given && request_.factors.size() != factorSlots.size()) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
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
    // Nothing to classify: the graph stays empty.
    if (positions_.empty()) return true;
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
    // The first series of an XY graph is the X variable of every category.
    statisticalKind_ = request_.statLayers ? (request_.flags >> 16) & 0x3 : 0;
    // The first series of an XY graph, or of quantile plots of pairs, is the
    // X variable of every category.
    xyPairing_ = seriesCount_ > 1 &&
                 (((request_.type & 0xF) == kLayerXY && statisticalKind_ != 2 && statisticalKind_ != 3) ||
                  (statisticalKind_ == 3 && request_.statLayers->PairsSeries()));
    for (int d = 0; d < n; ++d) {
        const int slots = dims_.SlotCount(d) - (xyPairing_ && d == seriesDimension_ ? 1 : 0);
        (d < withinCount_ ? cellsPerGraph_ : graphCount_) *= slots;
    }
    if (graphCount_ > kMaxCategoricalGraphs) {
        SetError(kErrorTooManyGraphs);
        return false;
    }
    if (cellsPerGraph_ > kMaxCategoriesPerGraph) {
        SetError(kErrorTooManyGraphCategories);
        return false;
    }
    uniqueWithin_ = statistic_ == kStatisticRawData ? withinCount_
                                                    : std::min(options_.GetUniqueWithin((request_.type & 0xF) == kLayerPie), withinCount_);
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

std::vector<int> CategoricalGraphBuilder::CellEntries(const int* slots) const {
    // The coding cells that match: the fixed factor slots, every slot of a
    // factor at its All slot (its All slot itself holds no observation).
    const CategoryDims& codingDims = coding_.dims;
    std::vector<int> cells{0};
    for (int j = 0; j < codingDims.Count(); ++j) {
        const int d = j < seriesDimension_ ? j : j + 1;
        const int stride = codingDims.Stride(j);
        if (dims_.HasAllSlot(d) && slots[d] == dims_.SlotCount(d) - 1) {
            std::vector<int> wider;
            wider.reserve(cells.size() * static_cast<size_t>(codingDims.SlotCount(j)));
            for (int c : cells)
                for (int k = 0; k < codingDims.SlotCount(j); ++k) wider.push_back(c + k * stride);
            cells.swap(wider);
        } else {
            for (int& c : cells) c += slots[d] * stride;
        }
    }
    std::vector<int> entries;
    for (int c : cells)
        entries.insert(entries.end(), byCell_.begin() + cellStart_[static_cast<size_t>(c)],
                       byCell_.begin() + cellStart_[static_cast<size_t>(c) + 1]);
    // One cell's run is in entry order already.
    if (cells.size() > 1) std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<double> CategoricalGraphBuilder::CellValues(const int* slots) const {
    const std::vector<double>& column = values_[static_cast<size_t>(slots[seriesDimension_])];
    std::vector<double> out;
    for (int e : CellEntries(slots)) {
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

void CategoricalGraphBuilder::CompletePanel(Graph* panel, const std::vector<std::string>& names, bool legend,
                                            const CellCursor& cursor) {
    for (size_t k = 0; k < names.size(); ++k)
        if (GraphElementStyle* style = panel->GetElement(static_cast<int>(k))) style->name = names[k];
    panel->SetOption(kOptionLegend, legend ? 1 : 0);
    panelSlots_.emplace_back(cursor.Slots(), cursor.Slots() + dims_.Count());
    FinishPanel(panel, graphCount_ > 1 ? Title(memberTitleMask_, cursor.Slots()) : std::string());
}

void CategoricalGraphBuilder::FinishPanel(Graph* panel, const std::string& title) {
    if (panel == main_) return;
    AddTitle(panel, title);
    main_->AddChild(panel);
    panels_.push_back(panel);
}

bool CategoricalGraphBuilder::BuildBoxPlots() {
    // The first within dimension holds the boxes; the others group them.
    const int n = dims_.Count();
    const int boxDimension = FirstPicked(withinMask_);
    std::vector<uint8_t> boxMask(static_cast<size_t>(n), 0), groupMask = withinMask_;
    if (boxDimension >= 0) {
        boxMask[static_cast<size_t>(boxDimension)] = 1;
        groupMask[static_cast<size_t>(boxDimension)] = 0;
    }
    const int perGroup = boxDimension >= 0 ? dims_.SlotCount(boxDimension) : 1;
    const bool grouped = AnySet(groupMask);
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        std::vector<BPStruct> boxes;
        ObsGrpLabel groups;
        CellCursor within = cursor;
        do {
            const std::vector<double> values = CellValues(within.Slots());
            BPStruct box;
            std::string label = Text(boxMask, within.Slots());
            if (label.empty()) label = Text(withinMask_, within.Slots());
            ComputeBoxStats(&box, values.data(), static_cast<int>(values.size()), BoxStatOptions{}, label.c_str());
            if (ErrorPending()) return false;
            boxes.push_back(std::move(box));
            if (grouped && static_cast<int>(boxes.size()) % perGroup == 0) {
                groups.labels.push_back(Text(groupMask, within.Slots()));
                groups.lastObservation.push_back(static_cast<int>(boxes.size()) - 1);
            }
        } while (within.NextSelected(withinMask_, true));
        Graph* panel = NewPanel();
        panel->GetAttributes()->creationOptions = std::make_unique<BoxPlotOptions>(BoxPlotOptions{0, 1});
        auto* layer = static_cast<BoxPlotLayer*>(panel->AddLayer(kLayerBoxPlot, request_.flags & kHorizontalLayout, 32000));
        if (!layer || ErrorPending()) return false;
        layer->SetBoxStatistics(boxes);
        panel->IndexLayers();
        panel->PrepareLayers();
        panel->SetObsGroupLabels(std::move(groups));
        panelSlots_.emplace_back(cursor.Slots(), cursor.Slots() + n);
        FinishPanel(panel, graphCount_ > 1 ? Title(memberTitleMask_, cursor.Slots()) : std::string());
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::BuildContractedChart() {
    CategoryValueTable table;
    if (!ComputeTable(&table)) return false;
    const int n = dims_.Count();
    const bool pie = (request_.type & 0xF) == kLayerPie;
    const bool lineOrDot = (request_.type & 0xF0) == kLayerLine || (request_.type & 0xF0) == kLayerDot;
    // The first common-within dimension labels the observations; the
    // further ones group them (pies keep one label of them all).
    const int labelDimension = FirstPicked(commonMask_);
    std::vector<uint8_t> labelMask = commonMask_, groupMask(static_cast<size_t>(n), 0);
    if (!pie && labelDimension >= 0) {
        groupMask = commonMask_;
        groupMask[static_cast<size_t>(labelDimension)] = 0;
        std::fill(labelMask.begin(), labelMask.end(), 0);
        labelMask[static_cast<size_t>(labelDimension)] = 1;
    }
    const bool grouped = AnySet(groupMask);
    const int perGroup = labelDimension >= 0 ? dims_.SlotCount(labelDimension) : 1;
    // Lines and dots leave a gap of empty observations between groups.
    const int gap = grouped && lineOrDot ? std::max(1, perGroup / 10) : 0;
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        // Columns: the unique-within cells (elements); rows: the common-within
        // cells (observations), with the gaps between groups excluded.
        std::vector<std::vector<double>> columns;
        std::vector<std::string> elementNames, observationLabels;
        std::vector<uint8_t> included;
        ObsGrpLabel groups;
        CellCursor unique = cursor;
        do {
            std::vector<double> column;
            CellCursor common = unique;
            int cell = 0;
            do {
                if (gap > 0 && cell > 0 && cell % perGroup == 0) {
                    column.insert(column.end(), static_cast<size_t>(gap), NA);
                    if (columns.empty()) {
                        observationLabels.insert(observationLabels.end(), static_cast<size_t>(gap), std::string());
                        included.insert(included.end(), static_cast<size_t>(gap), 0);
                    }
                }
                column.push_back((*table.values)[static_cast<size_t>(common.Offset())]);
                ++cell;
                if (columns.empty()) {
                    observationLabels.push_back(Text(labelMask, common.Slots()));
                    included.push_back(1);
                    if (grouped && cell % perGroup == 0) {
                        groups.labels.push_back(Text(groupMask, common.Slots()));
                        groups.lastObservation.push_back(static_cast<int>(observationLabels.size()) - 1);
                    }
                }
            } while (common.NextSelected(commonMask_, true));
            columns.push_back(std::move(column));
            elementNames.push_back(Text(uniqueMask_, unique.Slots()));
        } while (unique.NextSelected(uniqueMask_, true));
        Graph* panel = NewPanel();
        std::vector<const double*> data;
        for (const auto& column : columns) data.push_back(column.data());
        const int rows = static_cast<int>(included.size());
        GraphSampleMask mask;
        mask.included = included;
        GraphLayer* layer = panel->AddDataLayers(request_.type, request_.flags & kHorizontalLayout, data, rows, &mask);
        if (!layer) return false;
        const bool labelled = AnySet(labelMask);
        // The categories under the bars, or as the observation labels.
        auto* bars = dynamic_cast<BarLayer*>(layer);
        if (bars && labelled) bars->categoryLabels = observationLabels;
        panel->PrepareLayers();
        if (!bars && labelled) panel->SetObsLabels(observationLabels);
        panel->SetObsGroupLabels(std::move(groups));
        if (!labelled && rows == 1) panel->GetAttributes()->labelInterval = kNoObservationLabels;
        CompletePanel(panel, elementNames, columns.size() > 1 && (options_.favorLegend || lineOrDot || pie), cursor);
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::ComputeTable(CategoryValueTable* table) const {
    // The coding's cells of series s fill the block from s x its cell count:
    // the series dimension comes last before the permutation, and the
    // permuted dims address the same block.
    *table = CategoryValueTable::FromDims(dims_);
    const int codingCells = coding_.dims.CellCount();
    for (int s = 0; s < seriesCount_; ++s) {
        std::vector<double> result;
        ComputeCellStatistic(&result, values_[static_cast<size_t>(s)].data(), positions_.data(), coding_, statistic_,
                             kNAModeSkip, request_.parameter * 0.0001);
        if (ErrorPending()) return false;
        std::copy(result.begin(), result.end(), table->values->begin() + static_cast<long>(s) * codingCells);
    }
    return true;
}

bool CategoricalGraphBuilder::BuildContractedXY() {
    CategoryValueTable table;
    if (!ComputeTable(&table)) return false;
    const int xShift = dims_.Stride(seriesDimension_);
    std::vector<std::string> ySeries;
    for (int s = 1; s < seriesCount_; ++s) ySeries.push_back(SeriesLabel(s));
    const std::string axisTitle = seriesCount_ - 1 <= 5 ? JoinAxisTitle(ySeries) : std::string();
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        // Per element, the X column (the first series' statistic in the same
        // cell) and the Y column, one row per common-within cell.
        std::vector<std::vector<double>> columns;
        std::vector<std::string> names;
        CellCursor unique = cursor;
        do {
            std::vector<double> x, y;
            CellCursor common = unique;
            do {
                const int offset = common.Offset();
                y.push_back((*table.values)[static_cast<size_t>(offset)]);
                x.push_back((*table.values)[static_cast<size_t>(offset - common.Slot(seriesDimension_) * xShift)]);
            } while (common.NextSelected(commonMask_, true));
            columns.push_back(std::move(x));
            columns.push_back(std::move(y));
            names.emplace_back();
            names.push_back(Text(uniqueMask_, unique.Slots()));
        } while (unique.NextSelected(uniqueMask_, true));
        const int elements = static_cast<int>(columns.size() / 2);
        names[0] = SeriesLabel(0);
        if (!axisTitle.empty()) names[elements >= 2 ? 3 : 1] = axisTitle;
        Graph* panel = NewPanel();
        std::vector<const double*> data;
        for (const auto& column : columns) data.push_back(column.data());
        const uint32_t type = request_.type | (elements > 1 ? 0x20000000u : 0u);
        if (!panel->AddDataLayers(type, request_.flags & kHorizontalLayout, data,
                                  static_cast<int>(columns.front().size()), nullptr))
            return false;
        panel->PrepareLayers();
        CompletePanel(panel, names, elements > 1, cursor);
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::BuildRawXY() {
    std::vector<uint8_t> cellMask = withinMask_;
    cellMask[static_cast<size_t>(seriesDimension_)] = 0;
    const bool severalY = seriesCount_ > 2;
    const int span = static_cast<int>(std::max(last_ - first_ + 1, 0LL));
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        Graph* panel = NewPanel();
        std::vector<std::string> names;
        CellCursor within = cursor;
        int cell = 0;
        do {
            const int ySeries = within.Slot(seriesDimension_);
            std::string name = Text(cellMask, within.Slots());
            if (severalY) name = name.empty() ? SeriesLabel(ySeries) : name + ", " + SeriesLabel(ySeries);
            names.emplace_back(names.empty() ? SeriesLabel(0) : std::string());
            names.push_back(name);
            GraphSampleMask mask;
            mask.included.assign(static_cast<size_t>(span), 0);
            for (int e : CellEntries(within.Slots()))
                mask.included[static_cast<size_t>(positions_[static_cast<size_t>(e)] - first_)] = 1;
            const std::vector<const double*> data{values_[0].data() + first_,
                                                  values_[static_cast<size_t>(ySeries)].data() + first_};
            if (!panel->AddDataLayers(request_.type, request_.flags & (kHorizontalLayout | 0x300000), data, span, &mask))
                return false;
            // The fits of a scatter go over each category's points.
            if (statisticalKind_ == 1 &&
                !AddCellLayers(panel, within, cellMask, true, true, cellsPerGraph_ > 1 ? cell : -1, &names))
                return false;
            ++cell;
        } while (within.NextSelected(withinMask_, true));
        panel->PrepareLayers();
        CompletePanel(panel, names, names.size() > 2, cursor);
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::AddCellLayers(Graph* panel, const CellCursor& within, const std::vector<uint8_t>& cellMask,
                                            bool pairs, bool scatter, int cell, std::vector<std::string>* names) {
    const int s = within.Slot(seriesDimension_);
    std::vector<int> observations;
    for (int e : CellEntries(within.Slots()))
        observations.push_back(static_cast<int>(positions_[static_cast<size_t>(e)] - first_));
    const int span = static_cast<int>(std::max(last_ - first_ + 1, 0LL));
    std::vector<const double*> columns;
    std::vector<std::string> labels;
    if (pairs) {
        columns.push_back(values_[0].data() + first_);
        labels.push_back(SeriesLabel(0));
    }
    columns.push_back(values_[static_cast<size_t>(s)].data() + first_);
    labels.push_back(SeriesLabel(s));
    const int before = panel->SeriesTotal();
    std::vector<std::string> own;
    if (!request_.statLayers->AddLayers(panel, columns, labels, span, observations, cell, &own) || ErrorPending())
        return false;
    // Scatter layers put the category after a blank (in parentheses when
    // several factors make it), distribution layers after ", ".
    const std::string label = Text(cellMask, within.Slots());
    int withinDimensions = 0;
    for (uint8_t picked : cellMask) withinDimensions += picked;
    if (names->size() < static_cast<size_t>(before)) names->resize(static_cast<size_t>(before));
    for (std::string name : own) {
        // An abscissa has no name of its own: the legend shows the plotted one.
        if (!name.empty() && !label.empty())
            name += scatter ? (withinDimensions > 1 ? " (" + label + ")" : " " + label) : ", " + label;
        names->push_back(name);
    }
    return true;
}

bool CategoricalGraphBuilder::BuildRawStatLayers(bool pairs) {
    std::vector<uint8_t> cellMask = withinMask_;
    cellMask[static_cast<size_t>(seriesDimension_)] = 0;
    // Pairs name their elements as scatters do.
    const bool scatter = pairs;
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        Graph* panel = NewPanel();
        std::vector<std::string> names;
        CellCursor within = cursor;
        int cell = 0;
        do {
            if (!AddCellLayers(panel, within, cellMask, pairs, scatter, cellsPerGraph_ > 1 ? cell : -1, &names))
                return false;
            ++cell;
        } while (within.NextSelected(withinMask_, true));
        panel->PrepareLayers();
        CompletePanel(panel, names, true, cursor);
    } while (cursor.NextSelected(acrossMask_, true));
    return true;
}

bool CategoricalGraphBuilder::BuildRawSeries() {
    const int n = dims_.Count();
    // Each within cell shows every series when the series are a within
    // dimension, else the one series of its panel.
    const bool seriesWithin = seriesDimension_ < withinCount_;
    std::vector<uint8_t> cellMask = withinMask_;
    cellMask[static_cast<size_t>(seriesDimension_)] = 0;
    const int shown = seriesWithin ? seriesCount_ : 1;
    // With a factor of its own across the panels, a panel's observations
    // are numbered 1..k; otherwise they keep their place on the page.
    bool acrossFactor = false;
    for (int d = withinCount_; d < n; ++d) acrossFactor |= d != seriesDimension_;
    const int span = static_cast<int>(std::max(last_ - first_ + 1, 0LL));
    const WFStructure* structure = page_->structure;
    const auto pageLabel = [structure](long long obs) {
        return structure ? structure->GetObsLabel(obs, false) : std::to_string(obs + 1);
    };
    const bool pageLabels = structure && structure->HasIdentifiers() && span < 1000;
    size_t largest = 0;
    CellCursor cursor;
    InitCursor(&cursor);
    do {
        Graph* panel = NewPanel();
        std::vector<std::string> names;
        std::vector<std::string> compactLabels;
        CellCursor within = cursor;
        do {
            const std::vector<int> entries = CellEntries(within.Slots());
            const std::string cellLabel = Text(cellMask, within.Slots());
            std::vector<std::vector<double>> columns;
            GraphSampleMask mask;
            for (int k = 0; k < shown; ++k) {
                const int s = seriesWithin ? k : within.Slot(seriesDimension_);
                const std::vector<double>& values = values_[static_cast<size_t>(s)];
                std::vector<double> column;
                if (acrossFactor) {
                    for (int e : entries) column.push_back(values[static_cast<size_t>(positions_[static_cast<size_t>(e)])]);
                } else {
                    column.assign(values.begin() + first_, values.begin() + first_ + span);
                }
                columns.push_back(std::move(column));
                std::string name = cellLabel;
                if (shown > 1) {
                    char label[256];
                    dims_.DimensionLabel(label, sizeof label, seriesDimension_, s, kLabelFlags, 0);
                    name = name.empty() ? label : name + ", " + label;
                }
                names.push_back(name);
            }
            if (acrossFactor) {
                mask.included.assign(entries.size(), 1);
                // The axis is the first cell's: its observations name it.
                if (names.size() == static_cast<size_t>(shown))
                    for (int e : entries) compactLabels.push_back(pageLabel(positions_[static_cast<size_t>(e)]));
            } else {
                mask.included.assign(static_cast<size_t>(span), 0);
                for (int e : entries) mask.included[static_cast<size_t>(positions_[static_cast<size_t>(e)] - first_)] = 1;
            }
            largest = std::max(largest, entries.size());
            std::vector<const double*> data;
            for (const auto& column : columns) data.push_back(column.data());
            GraphLayer* layer = panel->AddDataLayers(request_.type, request_.flags & (kHorizontalLayout | 0x300000),
                                                     data, static_cast<int>(mask.included.size()), &mask);
            if (!layer) return false;
            if (!acrossFactor && span > 0) {
                const sample& range = *page_->pageSample;
                layer->frequency = range.frequency;
                layer->dateRange = std::make_shared<vsample>(range.frequency, range.GetPeriodStart(first_),
                                                             range.GetPeriodDate(last_, true));
            }
        } while (within.NextSelected(cellMask, true));
        panel->PrepareLayers();
        if (acrossFactor) {
            compactLabels.resize(panel->GetLayer(0) ? panel->GetLayer(0)->sample.included.size() : 0);
            panel->SetObsLabels(std::move(compactLabels));
        } else if (pageLabels) {
            std::vector<std::string> labels;
            for (long long obs = first_; obs <= last_; ++obs) labels.push_back(pageLabel(obs));
            panel->SetObsLabels(std::move(labels));
        }
        CompletePanel(panel, names, shown > 1 || AnySet(cellMask), cursor);
    } while (cursor.NextSelected(acrossMask_, true));
    // Many observations: upright labels under horizontal observation axes.
    if (largest >= 7 && !(request_.flags & kHorizontalLayout) && (request_.type & 0xF) != kLayerXY) {
        if (panels_.empty()) main_->GetAttributes()->axes[2].labelAngle = 1;
        for (Graph* panel : panels_) panel->GetAttributes()->axes[2].labelAngle = 1;
    }
    return true;
}

void CategoricalGraphBuilder::ApplyCommonScales() {
    // XY graphs share their horizontal axes by the factors' X bit, and every
    // other axis by the Y bit.
    const bool xy = (request_.type & 0xF) == kLayerXY;
    // The series must stand on their axes before their ranges are read.
    for (Graph* panel : panels_) SetupAxes(panel);
    if (xy) {
        ShareAxes(kFactorIndependentY, {0, 1});
        ShareAxes(kFactorIndependentX, {2, 3});
    } else {
        ShareAxes(kFactorIndependentY, {0, 1, 2, 3});
    }
}

void CategoricalGraphBuilder::ShareAxes(uint32_t independentBit, const std::vector<int>& axes) {
    // Panels that agree on every dimension whose factor asks for an
    // independent scale share those axes.
    const int n = dims_.Count();
    std::vector<bool> independent(static_cast<size_t>(n), false);
    for (int d = withinCount_; d < n; ++d) {
        const int slot = n - 1 - d;
        independent[static_cast<size_t>(d)] = (options_.factors[slot].flags & independentBit) != 0;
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
        for (int axis : axes) {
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
    if (positions_.empty()) return new Graph(nullptr);
    main_ = graphCount_ == 1 ? new Graph(nullptr) : new Graph(0, 0x10, nullptr);
    const bool box = (request_.type & 0x0FF00000) == kLayerBoxPlot;
    bool built = false;
    if (box) built = BuildBoxPlots();
    else if (statistic_ == kStatisticRawData && (statisticalKind_ == 2 || statisticalKind_ == 3))
        built = BuildRawStatLayers(xyPairing_);
    else if (statistic_ == kStatisticRawData) built = xyPairing_ ? BuildRawXY() : BuildRawSeries();
    else built = xyPairing_ ? BuildContractedXY() : BuildContractedChart();
    if (!built) {
        delete main_;
        return nullptr;
    }
    CellCursor first;
    InitCursor(&first);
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
        // The panels' own titles stand above them: an empty second line
        // lifts the main title clear of them.
        if (!title.empty()) title += "\r\n\r\n";
    }
    AddTitle(main_, title);
    return main_;
}

}  // namespace

Graph* BuildCategoricalGraph(const CategoricalGraphRequest& given) {
    if (ErrorPending()) return nullptr;
    CategoricalGraphRequest request = given;
    if (request.options.FactorCount() == 0) {
        std::vector<std::string> identifiers;
        const workfile* page = request.panelDefaults ? ActivePageOf(GetCurrentWorkfile()) : nullptr;
        if (page && page->IsPanel() && page->structure)
            identifiers = {page->structure->GetIdSeriesName(0), page->structure->GetIdSeriesName(1)};
        request.options.ConstructForGraph(request.type, request.flags, static_cast<int>(request.data.size()),
                                          identifiers, &request.statistic);
    } else if (request.options.SeriesSlot() < 0) {
        request.options.InsertSeriesFactor();
    }
    // A pie shows shares of a total.
    if ((request.type & 0xF) == kLayerPie && request.statistic == kStatisticRawData) request.statistic = 4;
    CategoricalGraphBuilder builder(request);
    return builder.Run();
}
