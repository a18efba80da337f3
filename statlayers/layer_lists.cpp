// Statistical layer lists, the flags word of their layers, and how each
// option adds its layers for the series of a graph's data.
#include "statlayers/layer_lists.h"

#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"

namespace {

// The legend bits that an option's own legend-label choice takes over.
uint32_t LegendBitsOf(int legendLabels) {
    // DeriveLayerFlags clears these bits from the list's word before it reads that word, so an
    // option with its own choice is not steered by the list's legend style. Choice 3 drops 0x2,
    // 0x40, 0x80 and 0x100 together; choice 0 clears nothing and the option follows the list.
    switch (legendLabels) {
    case 1: return 0x1;
    case 2: return 0xA;
    case 3: return 0x1C2;
    case 4: return 0x9;
    default: return 0;
    }
}

bool AcceptsSeriesData(const LayerData& data) {
    return data.isSeries || data.typeCode == kTypeVector || data.typeCode == kTypeGroup ||
           data.typeCode == kTypeMatrix;
}

// Being a series is not enough here, since a pair needs two columns. The number of columns is not
// tested: a group of one column passes, and the loop in AddPairLayers then runs zero times.
bool AcceptsPairData(const LayerData& data) {
    return data.typeCode == kTypeGroup || data.typeCode == kTypeMatrix;
}

// Index -1 and index 0 both count as the start. In a run of calls with the indices 0, 1 and 2 the
// side-axis label flag is therefore set in the first call alone, for series 0 of the list's first
// option.
bool FirstSeriesOfFirstOption(int i, int index, uint32_t flags) {
    return i == 0 && (index == -1 || index == 0) && (flags & kLayerFirstOption);
}

// The layers of X-Y pairs: scatter fits and empirical quantile-quantile
// plots. Scatter fits over a plain scatter of one layer and one style mark
// its first two series entries and draw over it.
GraphLayer* AddPairLayers(StatGraphLayerOptions& option, bool scatterFit, StatLayerGraph& graph, int& lineCounter,
                          int& areaCounter, const LayerData& data, int index, uint32_t flags,
                          const LayerStyle* style) {
    if (ErrorPending() || !AcceptsPairData(data)) return nullptr;
    // This has to come before DeriveLayerFlags. The over-scatter bit goes into the local flags
    // word, and there it keeps bit 0x2 from forcing a legend name merely because there are several
    // pairs.
    if (scatterFit && graph.LayerCount() == 1 && graph.ElementStylesInUse() == 1) {
        graph.MarkSeriesEntry(0, 0);
        graph.MarkSeriesEntry(0, 1);
        flags |= kLayerOverScatter;
    }
    const int n = data.SeriesCount();
    const bool pairs = (graph.TypeWord() & 0x20000000u) != 0;
    // Five columns give two X-Y pairs, with the fifth column unused, or four pairs when column 0
    // is the common abscissa. With no columns the count is 0 or -1, and either way the loop does
    // not run.
    const int count = pairs ? n / 2 : n - 1;
    const uint32_t w = DeriveLayerFlags(flags, graph.HasParent(), count, index, option.legendLabels, pairs, true);
    const int entryLines = lineCounter, entryAreas = areaCounter;
    const bool noNames = (flags & kLayerNoSeriesNames) != 0;
    GraphLayer* result = nullptr;
    for (int p = 0; p < count; ++p) {
        // For p = 1 the pair is columns 2 and 3 when the graph takes X-Y pairs, otherwise columns
        // 0 and 2.
        const int x = pairs ? 2 * p : 0;
        const int y = pairs ? 2 * p + 1 : p + 1;
        LayerBuildRequest request;
        request.graph = &graph;
        request.lineCounter = &lineCounter;
        request.areaCounter = &areaCounter;
        request.flags = w | (FirstSeriesOfFirstOption(p, index, flags) ? kLayerSideAxisLabel : 0u);
        for (int column : {x, y}) {
            const size_t c = static_cast<size_t>(column);
            // A name is pushed for both columns even when it is empty, so names[0] stays with the
            // abscissa and names[1] with the ordinate. The name lists may be shorter than the
            // columns.
            request.names.push_back(noNames || c >= data.names.size() ? "" : data.names[c]);
            request.displayNames.push_back(noNames || c >= data.displayNames.size() ? "" : data.displayNames[c]);
            request.columns.push_back(data.columns[c]);
        }
        request.observationCount = data.observationCount;
        request.observations = &data.observations;
        // The caller's style is used when bit 0x40 is set, or by the first option when its
        // given-style flag came out set. Otherwise the graph's style is looked up on each pass, so
        // that it follows the line counter if BuildLayer has moved it.
        const bool given = (w & 0x40) || ((flags & kLayerFirstOption) && (w & kLayerGivenStyle));
        request.style = given && style ? *style : graph.ElementStyle(lineCounter);
        result = option.BuildLayer(request);
        // BuildLayer returns at once while an error is pending, so an error left by one pair would
        // suppress the layers of the pairs after it.
        ClearError();
    }
    // With bit 0x40 each option starts from the same counter positions, so the next option's pairs
    // draw the same element styles again. The counters still run on from pair to pair inside the
    // loop.
    if (w & 0x40) {
        lineCounter = entryLines;
        areaCounter = entryAreas;
    }
    return result;
}

}  // namespace

uint32_t DeriveLayerFlags(uint32_t flags, bool hasParent, int seriesCount, int index, int legendLabels,
                          bool perSeries, bool scatter) {
    if (ErrorPending()) return 0;
    const bool keep = (flags & kLayerKeepLegendBits) != 0;
    uint32_t w = flags;
    // The clearing comes before the bits are read below. Take a sole option with word 0xC1C2,
    // label choice 3 and one series in a graph without a parent: the word drops to 0xC000, the
    // choice then turns on name and detail, and the result is 0xC009.
    if (!keep) w &= ~LegendBitsOf(legendLabels);
    bool nameOn = (w & 0x1) != 0;
    bool second = (w & 0x2) != 0;
    bool detail = (w & 0x8) && (w & 0x1) && !hasParent;
    if (!keep) {
        if (legendLabels == 2 || legendLabels == 3) nameOn = true;
        if (legendLabels == 4) second = true;
        else if (legendLabels == 3 && !hasParent) detail = true;
    }
    // Both are read after the option's own choice has cleared its bits. Label choice 3 therefore
    // switches them off unless the keep flag is set.
    const bool exclusive = (w & 0x100) != 0;
    bool own = (w & 0x40) != 0;
    // AddToGraph sets both marks on the same option just when the list holds one option, so this
    // tells a sole option from one of several.
    const bool firstAndLast = (flags & kLayerFirstOption) && (flags & kLayerLastOption);
    if (!firstAndLast) {
        w |= 0x2000;
        if (second) {
            nameOn = true;
            own = false;
        }
    }
    if (seriesCount > 1) {
        w |= kLayerNamePrefix;
        if (perSeries) w |= 0x1000;
        if (scatter) w |= 0x2004;
        // Several series or pairs need names to tell them apart, so bit 0x2 turns the name on even
        // for a sole option. If neither name nor detail is wanted, the name-only flag is set
        // instead.
        if (second && (perSeries || scatter) && !(flags & kLayerOverScatter)) {
            nameOn = true;
            own = false;
        } else if (!nameOn && !detail) {
            w |= kLayerNameOnly;
        }
    }
    if (index != -1) w |= kLayerIndexed;
    bool toStep10 = false;
    // Label choice 1 wins here even if bit 0x2 has turned the name on above; the keep flag
    // overrides that choice.
    if ((keep || legendLabels != 1) && nameOn) {
        w |= kLayerLegendEntry;
        if (detail) {
            w |= kLayerLegendDetail;
            own = false;
        }
        toStep10 = true;
    }
    // A layer with a legend entry can get the given-style flag only through the second branch, as
    // the first option of the list and with bit 0x20 set.
    if (!toStep10 && own) {
        w |= kLayerGivenStyle;
    } else if ((flags & kLayerFirstOption) && (flags & 0x20)) {
        w |= kLayerGivenStyle;
    }
    if (exclusive || own) w |= kLayerCiOwnStyle;
    // For example, the first of two options with word 0x4183, label choice 0, one series, index -1
    // and no parent gains 0x2000 for having company and 0x400000 because bit 0x100 is set, which
    // gives 0x406183.
    return w;
}

// ---- adding the layers of one option ------------------------------------------------------

GraphLayer* StatGraphLayerOptions::AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter,
                                                    const LayerData& data, int index, uint32_t flags,
                                                    const LayerStyle* style) {
    if (ErrorPending() || !AcceptsSeriesData(data)) return nullptr;
    const int n = data.SeriesCount();
    const uint32_t w = DeriveLayerFlags(flags, graph.HasParent(), n, index, legendLabels, true, false);
    LayerStyle passed;
    // Without a given style the request carries the automatic one, not the graph's element style
    // as for pairs. The copy is made once, so each series of the option is handed the same style.
    if (((w & 0x40) || ((flags & kLayerFirstOption) && (w & 0x20))) && style) passed = *style;
    const bool noNames = (flags & kLayerNoSeriesNames) != 0;
    GraphLayer* result = nullptr;
    for (int i = 0; i < n; ++i) {
        const size_t c = static_cast<size_t>(i);
        LayerBuildRequest request;
        request.graph = &graph;
        request.lineCounter = &lineCounter;
        request.areaCounter = &areaCounter;
        request.flags = w | (FirstSeriesOfFirstOption(i, index, flags) ? kLayerSideAxisLabel : 0u);
        request.names.push_back(noNames || c >= data.names.size() ? "" : data.names[c]);
        request.displayNames.push_back(noNames || c >= data.displayNames.size() ? "" : data.displayNames[c]);
        request.columns.push_back(data.columns[c]);
        request.observationCount = data.observationCount;
        request.observations = &data.observations;
        request.style = passed;
        result = BuildLayer(request);
        // One failing series does not stop the others.
        ClearError();
    }
    return result;
}

GraphLayer* ScatplotLayerOptions::AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter,
                                                   const LayerData& data, int index, uint32_t flags,
                                                   const LayerStyle* style) {
    // The argument true allows the over-scatter marking. The quantile plots pass false and so
    // leave the graph's series entries alone, but otherwise share the pair logic.
    return AddPairLayers(*this, true, graph, lineCounter, areaCounter, data, index, flags, style);
}

GraphLayer* QuantileEmpiricalOptions::AddLayersForData(StatLayerGraph& graph, int& lineCounter, int& areaCounter,
                                                       const LayerData& data, int index, uint32_t flags,
                                                       const LayerStyle* style) {
    return AddPairLayers(*this, false, graph, lineCounter, areaCounter, data, index, flags, style);
}

// ---- lists -------------------------------------------------------------------------------

std::unique_ptr<StatGraphLayerList> MakeLayerList(int recordType) {
    switch (recordType) {
    case kRecordScatplotLayers: return std::make_unique<ScatplotLayerList>();
    case kRecordDistribLayers: return std::make_unique<DistribLayerList>();
    case kRecordQuantileLayers: return std::make_unique<QuantileLayerList>();
    default: return nullptr;
    }
}

std::unique_ptr<StatGraphLayerList> StatGraphLayerList::Clone() const {
    // The result is used without a test, so the list's record type has to be one that
    // MakeLayerList knows. The three derived list classes each pass such a type to the base.
    auto copy = MakeLayerList(recordType_);
    for (int k = 0; k < 3; ++k) copy->extra[k] = extra[k];
    for (const auto& option : options_) copy->options_.push_back(option->Clone());
    return copy;
}

void StatGraphLayerList::GetViewWords(uint32_t* type, uint32_t* flags) const {
    if (type) *type = 0;
    // The three values share two bits: 0x30000 contains both 0x10000 and 0x20000. A reader has to
    // compare the whole field, since testing 0x10000 alone also matches quantile lists.
    if (flags) *flags = recordType_ == kRecordScatplotLayers ? 0x10000u : recordType_ == kRecordDistribLayers ? 0x20000u : 0x30000u;
}

void StatGraphLayerList::Reset() {
    for (int& value : extra) value = 0;
    options_.clear();
}

int StatGraphLayerList::Append(std::unique_ptr<StatGraphLayerOptions> option) {
    if (!option) return 0;
    options_.push_back(std::move(option));
    return 1;
}

int StatGraphLayerList::IsSoleEmpirical() const {
    if (Count() != 1) return 0;
    // Sub-kinds mean something only together with the record type: 1 is the empirical plot in a
    // quantile list but a kernel fit in a scatter list and a histogram type in a distribution
    // list.
    const int kind = options_[0]->GetSubKind();
    if (recordType_ == kRecordQuantileLayers) return kind == 1;
    return recordType_ == kRecordDistribLayers && kind >= 6 && kind <= 9;
}

int StatGraphLayerList::GetSingleKind() const {
    if (options_.empty()) return -1;
    return options_.size() == 1 ? options_[0]->GetSubKind() : 10;
}

int StatGraphLayerList::ReplaceAt(int index, int kind) {
    if (ErrorPending() || index < 0 || index >= Count()) return 0;
    // The option is added while the old one is still in the list. In a distribution list a new
    // histogram can therefore take its scaling from the very histogram it replaces. Forcing is
    // needed because a sole empirical option would refuse company.
    if (!AddDefaultElement(kind, 1)) return 0;
    // The new option sits at the end; it takes the old one's place.
    std::unique_ptr<StatGraphLayerOptions> added = std::move(options_.back());
    // The emptied last slot goes first. The index was checked against the count before the append,
    // so it is still in range, and the assignment below destroys the old option.
    options_.pop_back();
    options_[static_cast<size_t>(index)] = std::move(added);
    return 1;
}

int StatGraphLayerList::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return 0;
    options_.erase(options_.begin() + index);
    return 1;
}

void StatGraphLayerList::CopyFrom(const StatGraphLayerList& other) {
    // Without this test the clear below would destroy the options that are about to be copied.
    if (&other == this) return;
    // The loop clears errors after each option, which would otherwise lose an error that the
    // caller already had pending.
    const SavedError saved;
    options_.clear();
    for (const auto& option : other.options_) {
        std::unique_ptr<StatGraphLayerOptions> copy = option ? option->Clone() : nullptr;
        if (copy && !ErrorPending()) options_.push_back(std::move(copy));
        ClearError();
    }
    extra[0] = other.extra[0];
    extra[1] = other.extra[1];
}

int StatGraphLayerList::CountLegendEntries(bool all) const {
    if (extra[0] == 2 || extra[0] == 3) return Count();
    int count = 0;
    // For the label choices 0, 1 and 2 the count is 2 when all is set and 1 when it is not.
    for (const auto& option : options_)
        if (all ? option->legendLabels != 1 : option->legendLabels > 1) ++count;
    return count;
}

int StatGraphLayerList::GetCommonKind() const {
    if (options_.empty()) return -1;
    if (options_.size() == 1) return options_[0]->GetSubKind();
    const int first = options_[0]->GetSubKind();
    bool same = true;
    for (const auto& option : options_) same = same && option->GetSubKind() == first;
    if (!same) return 4;
    // Several options of kind 0 give 2, several of another single kind give 3, and a mixture gives
    // 4. A sole option returns its own kind, so these codes are unambiguous only for lists whose
    // kinds are 0 and 1.
    return first == 0 ? 2 : 3;
}

int StatGraphLayerList::ValidateAll(int quiet, int* failedIndex) {
    for (int i = 0; i < Count(); ++i) {
        if (ErrorPending()) return 0;
        if (!options_[static_cast<size_t>(i)]->Validate(quiet)) {
            // The index is written for a failed check alone. When 0 comes back because an error
            // was pending, the caller's variable keeps its old value.
            if (failedIndex) *failedIndex = i;
            return 0;
        }
    }
    return ErrorPending() ? 0 : 1;
}

GraphLayer* StatGraphLayerList::AddToGraph(StatLayerGraph& graph, int& lineCounter, int& areaCounter,
                                           const LayerData& data, int index, int legendStyle, int arrangement,
                                           const LayerStyle* style, uint32_t flags) {
    // Mixed fill keeps the first line style for the filled layers.
    if (lineCounter == 0 && HasMixedFill()) lineCounter = 1;
    if (legendStyle == 0) legendStyle = 4;
    if (arrangement == 0) arrangement = 4;
    switch (legendStyle) {
    case 3: flags |= 0x9; break;
    case 2: flags |= 0x1; break;
    // Names are switched on when there is more than one option to tell apart: two options get 0x3,
    // one gets 0x2. Legend style 0 has become 4 above and lands here too.
    case 4: flags |= Count() > 1 ? 0x3 : 0x2; break;
    default: break;
    }
    switch (arrangement) {
    case 2: flags |= 0x20; break;
    case 3: flags |= 0x1C0; break;
    case 4: flags |= 0x180; break;
    case 5: flags |= 0x100; break;
    default: break;
    }
    // Building the layers of a long list takes a while: the status bar is
    // brought up to date before it starts.
    if (IsStatusOutputOn()) RedrawStatusBar(false);
    GraphLayer* result = nullptr;
    for (int i = 0; i < Count(); ++i) {
        // Each option starts from the common word, so the first and last marks do not carry over
        // to its neighbours.
        uint32_t own = flags;
        if (i == 0) own |= kLayerFirstOption;
        if (i == Count() - 1) own |= kLayerLastOption;
        result = options_[static_cast<size_t>(i)]->AddLayersForData(graph, lineCounter, areaCounter, data, index,
                                                                    own, style);
        ClearError();
    }
    return result;
}

GraphLayer* StatGraphLayerList::AddToNewGraph(StatLayerGraph& graph, const LayerData& data, int index,
                                              int legendStyle, int arrangement, const LayerStyle* style,
                                              uint32_t flags) {
    int lines = 0, areas = 0;
    return AddToGraph(graph, lines, areas, data, index, legendStyle, arrangement, style, flags);
}

int ScatplotLayerList::AddElement(int kind, const vstring* words) {
    if (ErrorPending()) return 0;
    std::unique_ptr<StatGraphLayerOptions> option;
    switch (kind) {
    case 0: option = std::make_unique<GlobalRegOptions>(words); break;
    case 1: option = std::make_unique<KernelRegOptions>(words); break;
    case 2: option = std::make_unique<LocalRegOptions>(words); break;
    case 3: option = std::make_unique<OrthRegOptions>(words); break;
    case 4: option = std::make_unique<ScatCellipseOptions>(words); break;
    default: return 0;
    }
    // The constructor reads the option words and may raise an error; the half-set option is then
    // destroyed here and the list stays as it was.
    if (ErrorPending()) return 0;
    return Append(std::move(option));
}

int DistribLayerList::HasMixedFill() const {
    bool filled = false, unfilled = false;
    for (const auto& option : options_) {
        const auto* dist = dynamic_cast<const DistGraphLayerOptions*>(option.get());
        if (!dist) continue;
        (dist->IsFilled() ? filled : unfilled) = true;
    }
    return filled && unfilled ? 1 : 0;
}

int DistribLayerList::AddElement(int subKind, const vstring* words, int force) {
    if (ErrorPending()) return 0;
    if (!force && IsSoleEmpirical()) return 0;
    std::unique_ptr<StatGraphLayerOptions> option;
    if (subKind >= 0 && subKind <= 3) option = std::make_unique<HistogramOptions>(subKind, words);
    else if (subKind == 4) option = std::make_unique<KernelDistOptions>(words);
    else if (subKind == 5) option = std::make_unique<TheoryDistOptions>(words);
    else if (subKind >= 6 && subKind <= 9) option = std::make_unique<EmpiricalDistOptions>(subKind, words);
    else return 0;
    // This test precedes the scaling changes below, so a density that fails to construct does not
    // alter the histograms already held.
    if (ErrorPending()) return 0;
    HistogramOptions* firstHistogram = nullptr;
    bool hasDensity = false;
    for (const auto& held : options_) {
        const int kind = held->GetSubKind();
        if (kind <= 3 && !firstHistogram) firstHistogram = static_cast<HistogramOptions*>(held.get());
        if (kind == 4 || kind == 5) hasDensity = true;
    }
    if (subKind <= 3) {
        auto* histogram = static_cast<HistogramOptions*>(option.get());
        // The first histogram's scaling replaces whatever the words asked for. With no histogram
        // but a density in the list the new one gets scale 1, the code that the densities report.
        if (firstHistogram) histogram->scale = firstHistogram->scale;
        else if (hasDensity) histogram->scale = 1;
    } else if (subKind <= 5) {
        for (const auto& held : options_)
            if (held->GetSubKind() <= 3) static_cast<HistogramOptions*>(held.get())->scale = 1;
    }
    return Append(std::move(option));
}

int DistribLayerList::SetSingle(int kind, int matrixMode) {
    Reset();
    // After the reset the list is empty, so the rule about a sole empirical option cannot refuse
    // the new one even though it is not forced.
    const int added = AddElement(kind, nullptr, 0);
    if (matrixMode && added) At(0)->SetMatrixMode();
    return added;
}

int QuantileLayerList::AddElement(int kind, const vstring* words, int force) {
    if (ErrorPending() || (kind != 0 && kind != 1)) return 0;
    if (!force && IsSoleEmpirical()) return 0;
    std::unique_ptr<StatGraphLayerOptions> option;
    if (kind == 0) option = std::make_unique<QuantileTheoryOptions>(words);
    else option = std::make_unique<QuantileEmpiricalOptions>(words);
    if (ErrorPending()) return 0;
    return Append(std::move(option));
}

int QuantileLayerList::ResetToKind(int kind, int matrixMode) {
    Reset();
    const int added = AddElement(kind, nullptr, 0);
    if (matrixMode && added) At(0)->SetMatrixMode();
    return added;
}
