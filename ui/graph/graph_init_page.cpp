// The graph creation page: the view's type in two steps, its details and factors, composed into the type and flag words on leaving the page, checked, and the view rebuilt.
#include "ui/graph/graph_init_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "graph/graph.h"
#include "graph/stat_layer_records.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"
#include "ui/graph/factor_options_dialog.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/stat_layer_dialogs.h"
#include "ui/kit/dialog_template.h"

namespace {

// Turns the stored type and flag words of a graph into a handful of choice fields, lets the user
// edit them, and packs them back. Load decodes the words, Update decides what each control offers
// for the current fields, and OnPageControl feeds edits into the fields and usually runs Update
// again. Leaving or applying the page goes through ApplyPage, which composes the words, validates,
// and rebuilds the view when something changed. List rows are translated to codes through the
// offered vectors that Update refills, so those must match what is on screen. The type numbers
// also index the word and name tables, so their order has to stay the same everywhere.
enum TypeIndex {
    kLine = 0, kBar, kSpike, kArea, kAreaBand, kMixed, kDotPlot, kErrorBar, kHighLow, kScatter, kXyLine, kXyArea,
    kXyBar, kPie, kDistribution, kQuantile, kBoxplot, kSeasonal,
};

struct TypeWords {
    uint32_t type, flags;
};
// Base words per type, indexed by TypeIndex. Distribution and quantile have a zero type word and
// are recognised by flag bits 0x30000 alone; Compose adds the mode, border and orientation bits on
// top.
constexpr TypeWords kTypeWords[18] = {
    {0x10, 0},       {0x20, 0},         {0x40, 0},       {0x30, 0},     {0x70, 0},         {0x1000, 0},
    {0x50, 0},       {0x80, 0},         {0x60, 0},       {0x20001, 0},  {0x10001, 0},      {0x40000001, 0},
    {0x10000001, 0}, {0x3, 0},          {0, 0x20000},    {0, 0x30000},  {0x500000, 0},     {0x3000000, 0},
};

// Indexed by the mode number itself, not by the row of the combo, which lists a subset.
const char* const kModeNames[10] = {"Single graph",
                                    "Stack in single graph",
                                    "Multiple graphs",
                                    "Single graph - First vs. All",
                                    "Single graph - Stacked",
                                    "Single Graph - XY pairs",
                                    "Multiple graphs - First vs. All",
                                    "Multiple graphs - XY pairs",
                                    "Scatterplot matrix",
                                    "Lower triangular matrix"};
struct ModeBits {
    uint32_t type, flags;
};
// Modes 0 and 3, 1 and 4, and 2 and 6 share the same bits. Load tells them apart by whether the
// type is an XY kind or an empirical quantile, so a mode from the wrong half would not survive a
// reload.
constexpr ModeBits kModeBits[10] = {{0, 0},          {0x2000, 0}, {0, 0x10},          {0, 0},     {0x2000, 0},
                                    {0x20000001, 0}, {0, 0x10},   {0x20000001, 0x10}, {0, 0x110}, {0, 0x210}};

// The code is what the graph stores as its category method. Codes have gaps and raw data is 18
// although listed first, so a row number must never be used as a code.
struct Statistic {
    const char* name;
    int code;
};
constexpr Statistic kStatistics[] = {
    {"Raw data", 18},          {"Means", 0},
    {"Medians", 1},            {"Maximums", 2},
    {"Minimums", 3},           {"Sums", 4},
    {"Sums of squares", 5},    {"Variances (population)", 6},
    {"Standard deviations (sample)", 7}, {"Skewness", 8},
    {"Kurtoses", 9},           {"Quantiles", 10},
    {"Numbers of observations", 11}, {"Numbers of NAs", 12},
    {"First observations", 13}, {"Last observations", 14},
    {"Unique values - error if not identical", 16},
};
constexpr int kQuantileStatistic = 10;

// XY bar is left out on purpose of the mode rules: it takes a fixed mode of 0, while these three
// use the XY modes 3 to 9.
bool IsXyKind(int type) { return type == kScatter || type == kXyLine || type == kXyArea; }
bool CanStack(int type) { return type == kLine || type == kBar || type == kArea || type == kDotPlot; }
// A line graph loses the choice when native frequency is possible, since its place is then
// governed by the linked frequency setting.
bool OffersOrientation(int type, bool native) {
    switch (type) {
    case kBar: case kSpike: case kArea: case kAreaBand: case kDotPlot: case kErrorBar: case kHighLow: case kBoxplot:
        return true;
    case kLine: return !native;
    default: return false;
    }
}
bool OffersAxisBorders(int type) {
    switch (type) {
    case kLine: case kBar: case kSpike: case kArea: case kMixed: case kDotPlot: case kScatter: case kXyLine: case kXyArea:
        return true;
    default: return false;
    }
}

// Splits on white space and upper-cases, so factor names can be compared directly with
// kSeriesFactorName and with each other.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(Upper1252(word));
    return words;
}

// 0 means the frequency has no seasonal cycle here; the constructor then withholds the seasonal
// type and Validate refuses it.
int PeriodsPerCycle(int frequency) {
    switch (frequency) {
    case 1: return 4;
    case 2: return 12;
    case 7: return 2;
    default: return 0;
    }
}

int FindIndex(const std::vector<int>& values, int wanted) {
    const auto at = std::find(values.begin(), values.end(), wanted);
    return at == values.end() ? -1 : static_cast<int>(at - values.begin());
}

// Rows equal the layer kinds 0 to 9. The last entry is no kind: it stands for a list of several
// layers and is appended to the combo just while that is the case.
const char* const kDistributionNames[11] = {"Histogram", "Histogram Polygon", "Histogram Edge Polygon",
                                            "Avg. Shifted Histogram", "Kernel Density", "Theoretical Distribution",
                                            "Empirical CDF", "Empirical Survivor", "Empirical Log Survivor",
                                            "Empirical Quantile", "Custom"};
const char* const kFitNames[7] = {"None", "Regression Line", "Kernel Fit", "Nearest Neighbor Fit",
                                  "Orthogonal Regression", "Confidence Ellipse", "Custom"};

// The choice a list stands for: its one layer's kind, `custom` for
// several, -1 for none.
int ChoiceOf(const StatGraphLayerList& list, int custom) {
    if (list.Count() == 0) return -1;
    if (list.Count() > 1) return custom;
    return list.At(0)->GetSubKind();
}

// Holds the page's choices as plain fields, separate from the live graph record. Most edits stay
// here until ApplyPage; axis requests and connect bits are the exception and go straight into the
// live record.
class GraphInitPage : public GrOptPage {
public:
    GraphInitPage(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_, const GraphSnapshot* snapshot_,
                  GraphViewSource* source)
        : GrOptPage(sheet_, "GR_INITGRAPH", owner, graph_, snapshot_, 0x20), source_(source) {
        // The view is questioned before Load, because Load uses the series count, the panel flag
        // and the native frequency flag to interpret the stored words.
        n_ = source_->ViewSeriesCount();
        panelPage_ = source_->ViewIsPanelPage();
        showBreaks_ = source_->ViewSampleHasGaps() || panelPage_ || source_->ViewHasIdentifierStructure();
        interiorNAs_ = source_->ViewHasInteriorNAs();
        nativePossible_ = source_->ViewNativeFrequencyPossible();
        // Seasonal graphs need a plain series or group at a frequency with a known cycle and
        // without identifier structure.
        seasonalPossible_ = source_->ViewIsSeriesOrGroup() && PeriodsPerCycle(source_->ViewPageFrequency()) > 0 &&
                            !source_->ViewHasIdentifierStructure();
        Load();
    }

    // Fills the lists that stay the same for the life of the page. Lists that depend on the type
    // are left to Update, which runs last, after the base class has set up the page.
    int OnInitDialog() override {
        SetControlItems(kInitGeneralCombo, {"Basic graph", "Categorical graph"});
        if (source_->ViewIsMatrix()) EnableControl(kInitGeneralCombo, 0);
        SetControlItems(kInitBreaksCombo, {"Drop excluded obs", "Pad excluded obs", "Segment with lines"});
        SetControlItems(kInitAxisBordersCombo, {"None", "Boxplot", "Histogram", "Kernel density"});
        SetControlItems(kInitLinkedCombo, {"Plot links at workfile frequency", "Plot links at native frequency"});
        SetControlItems(kInitSeasonalCombo, {"Paneled lines & means", "Multiple overlayed lines"});
        SetControlItems(kInitOrientationCombo,
                        {"Normal - obs/time across bottom", "Rotated - obs/time down left axis"});
        SetControlItems(kInitTreatAsCombo,
                        {"First across factor", "Last across factor", "First within factor", "Last within factor"});
        if (!showBreaks_) {
            // Without sample breaks the connect box takes the breaks combo's place.
            UiRect place = Control(kInitBreaksCombo).rect;
            // Starts at the combo's left edge but keeps the check's own right edge, which gives
            // room for the longer caption.
            place.right = Control(kInitConnectCheck).rect.right;
            SetControlRect(kInitConnectCheck, place);
            SetControlText(kInitConnectCheck, "Connect &adjacent non-missing observations");
            SetControlText(kInitBreaksGroup, "&NA handling");
        }
        // Row order must match firstBits in Compose: 0 bar, 1 spike, 2 area, 3 area band. An area
        // band takes two series, so with the lines to mix in it needs a third.
        std::vector<std::string> first{"Bar", "Spike", "Area"};
        if (n_ > 2) first.push_back("Area Band");
        SetControlItems(kInitFirstSeriesCombo, first);
        std::string across, within;
        const ByCreateOpt& options = source_->ViewCreationOptions();
        for (int k = 0; k < options.FactorCount(); ++k) {
            const std::string& name = options.factors[k].name;
            // The series factor is not shown by name. Its place is the choice in the treat-as
            // combo, and ReadFactors inserts it again from there.
            if (Upper1252(name) == kSeriesFactorName) continue;
            (k < options.acrossCount ? across : within) += name + " ";
        }
        SetControlText(kInitAcrossEdit, across);
        SetControlText(kInitWithinEdit, within);
        char quantile[32];
        std::snprintf(quantile, sizeof quantile, "%.3g", quantile_);
        SetControlText(kInitQuantileEdit, quantile);
        GraphEditState& state = GraphOptionsEditState();
        // The page opens with its own group 0x20 unedited and with no pending apply-to-all for
        // 0x20 or 0x40; the sample break controls set 0x40 again when touched.
        state.editedGroups = static_cast<uint16_t>(state.editedGroups & ~0x20u);
        state.applyAllGroups &= ~0x60u;
        const int result = GrOptPage::OnInitDialog();
        Update();
        return result;
    }

    bool OnSetActive() override {
        const bool result = GrOptPage::OnSetActive();
        // The connect mode is shown from the live record, so the controls are refreshed each time
        // the page comes forward.
        Update();
        return result;
    }
    // Leaving is never refused. When validation fails, ApplyPage reports it and keeps the page
    // marked modified, so the next leave or apply tries again.
    bool OnKillActive() override {
        ApplyPage();
        return true;
    }
    bool OnApply() override {
        // Runs ahead of the base class, so that the base applies a record that already carries
        // this page's choices.
        ApplyPage();
        return GrOptPage::OnApply();
    }

protected:
    // Cases that break end in MarkEdited and Update because other controls depend on them. Cases
    // that return early either touch nothing the other controls depend on or have done their own
    // update. A negative row means no selection and is mostly ignored.
    void OnPageControl(const DialogControl& control) override {
        const int value = control.value;
        switch (control.id) {
        case kInitTypeList:
            if (value < 0) return;
            // The row counts offered types, not all types: with one series, row 4 is the dot plot,
            // because area band and mixed are missing from the list.
            ChangeType(offeredTypes_[static_cast<size_t>(value)]);
            break;
        case kInitGeneralCombo:
            if (value < 0) return;
            general_ = value;
            if (general_ == 1) {
                // Types without a categorical form move to bar, and so does pie, although the
                // categorical list still offers it. Area band and XY area are not named here;
                // Update replaces them when it finds them absent from the offered types.
                if (type_ == kMixed || type_ == kErrorBar || type_ == kHighLow || type_ == kXyBar || type_ == kPie ||
                    type_ == kSeasonal)
                    ChangeType(kBar);
            } else {
                // 18 is raw data: a statistic chosen for the categorical graph is not carried into
                // the basic one.
                statistic_ = 18;
            }
            pageModified_ = true;
            break;
        case kInitModeCombo:
            if (value < 0) return;
            mode_ = offeredModes_[static_cast<size_t>(value)];
            // Stacked, paired and matrix modes work on raw data, so choosing one drops the
            // statistic. The data combo does the reverse and falls back to a single graph when a
            // statistic is picked.
            if (mode_ != 0 && mode_ != 2 && mode_ != 3 && mode_ != 6) statistic_ = 18;
            break;
        case kInitDataCombo:
            if (value < 0) return;
            statistic_ = offeredStatistics_[static_cast<size_t>(value)];
            // Mode 3 is the single graph of the XY kinds, mode 0 that of the others.
            if (statistic_ != 18) mode_ = IsXyKind(type_) ? 3 : 0;
            break;
        case kInitFirstSeriesCombo: firstSeries_ = value; MarkEdited(); return;
        case kInitAxisBordersCombo: axisBorders_ = std::max(0, value); MarkEdited(); return;
        case kInitLinkedCombo: linked_ = std::max(0, value); pageModified_ = true; break;
        case kInitSeasonalCombo: seasonal_ = std::max(0, value); pageModified_ = true; MarkEdited(); return;
        case kInitOrientationCombo: {
            orientation_ = std::max(0, value);
            GraphElementStyle* first = live->GetElement(0, 1);
            // An axis request of 2 or more on the first element means rotated. A request already
            // on the right side of that line is kept, so 3 stays 3 when rotation is chosen.
            if (orientation_ == 1 && first->requestedAxis < 2) first->requestedAxis = 2;
            if (orientation_ == 0 && first->requestedAxis >= 2) first->requestedAxis = 0;
            MarkEdited();
            return;
        }
        case kInitBreaksCombo:
            if (value == 0) live->connectMode = static_cast<uint8_t>(live->connectMode & ~0x05);
            if (value == 1) live->connectMode = static_cast<uint8_t>(live->connectMode | 0x01);
            if (value == 2) live->connectMode = static_cast<uint8_t>((live->connectMode | 0x04) & ~0x02);
            // Segmenting with lines clears the 0x02 connect bit, so the box is redrawn from the
            // record.
            SetControlValue(kInitConnectCheck, live->connectMode & 0x02 ? 1 : 0);
            GraphOptionsEditState().applyAllGroups |= 0x40;
            break;
        case kInitConnectCheck:
            live->connectMode = static_cast<uint8_t>(value ? live->connectMode | 0x02 : live->connectMode & ~0x02);
            GraphOptionsEditState().applyAllGroups |= 0x40;
            break;
        case kInitPanelCombo:
            if (value < 0) return;
            // The bound rows mean standard deviations in mode 3 and quantiles in mode 4, so a
            // bound does not carry over to another mode.
            if (value != panelMode_) panelBound_ = 0;
            // The seasonal combo has a single row, row 0, which stands for mode 1.
            panelMode_ = type_ == kSeasonal ? 1 : value;
            pageModified_ = true;
            MarkEdited();
            Update();
            return;
        case kInitBoundCombo: panelBound_ = std::max(0, value); pageModified_ = true; MarkEdited(); return;
        case kInitTreatAsCombo: seriesPosition_ = std::max(0, value); MarkEdited(); return;
        case kInitDistributionCombo:
            // Row 10 is the custom entry, which describes a list of several layers and cannot be
            // chosen as a kind.
            if (value < 0 || value >= 10) return;
            ChooseLayer(distributions_, value, false);
            pageModified_ = true;
            break;
        case kInitFitCombo:
            // Row 0 is no fit, so kinds are one less than rows: row 2, the kernel fit, is kind 1.
            // Row 6 is the custom entry and is ignored.
            if (value < 0 || value > 5) return;
            ChooseLayer(fits_, value - 1, value == 0);
            pageModified_ = true;
            break;
        case kInitQuantileCombo:
            if (value < 0 || value > 1) return;
            ChooseLayer(quantiles_, value, false);
            // An empirical quantile graph pairs series as the XY kinds do; from three series on it
            // starts with first against all, below that there is a single pair.
            if (value == 1) mode_ = n_ >= 3 ? 3 : 0;
            pageModified_ = true;
            break;
        // The text is not kept in a field; ReadFactors and Compose read these edits when they need
        // them.
        case kInitAcrossEdit:
        case kInitWithinEdit:
        case kInitQuantileEdit: MarkEdited(); return;
        default: return;
        }
        MarkEdited();
        Update();
    }

private:
    // --- loading ------------------------------------------------------------------------------
    void Load() {
        // Must come first: EmpiricalQuantile, used below to choose the mode, looks at the quantile
        // list.
        LoadLayerLists();
        // The low four bits hold the panel mode and the next four the bound, as ApplyPage packs
        // them: 0x123 is mode 3 with bound 2.
        panelMode_ = live->viewArrangement & 0xF;
        panelBound_ = (live->viewArrangement >> 4) & 0xF;
        statistic_ = live->categoryMethod;
        // Stored in ten-thousandths, so 500 reads as 0.05.
        quantile_ = live->categoryTolerance * 0.0001;
        const uint32_t storedType = live->Pair(0).type, storedFlags = live->Pair(0).flags;
        uint32_t type = storedType;
        const uint32_t nibble = storedFlags & 0xF;
        // A low nibble of 1 marks XY data. Unless the word is a recognised scatter or area form
        // with an empty flag nibble, the XY line bit is added. XY bar and area still win because
        // they are tested before the line bit.
        if ((type & 0xF) == 1) {
            const uint32_t xy = type & 0xF00F0000u;
            if (!((xy == 0x20000 || xy == 0x20020000 || xy == 0x40000000) && nibble == 0)) type |= 0x10001;
        }
        // The tests run from most to least specific: seasonal, then the layer flags, then mixed,
        // XY, pie and boxplot, and finally the low byte. An empirical quantile also has a low
        // nibble of 1, so testing XY ahead of the layer flags would misread it.
        const uint32_t special = type & 0x0F000000u;
        const uint32_t masked = type & 0xF0F000FFu;
        if (special == 0x3000000 || special == 0x4000000) type_ = kSeasonal;
        else if ((storedFlags & 0x30000) == 0x20000) type_ = kDistribution;
        else if ((storedFlags & 0x30000) == 0x30000) type_ = kQuantile;
        else if (type & 0x1000) type_ = kMixed;
        else if ((type & 0xF) == 1) {
            const uint32_t xy = type & 0xF00F0000u;
            if (xy & 0x10000000) type_ = kXyBar;
            else if (xy & 0x40000000) type_ = kXyArea;
            else if (xy & 0x10000) type_ = kXyLine;
            else type_ = kScatter;
        } else if (masked == 0x3) type_ = kPie;
        else if ((masked & 0x00F00000u) == 0x500000) type_ = kBoxplot;
        else {
            switch (masked & 0xFF) {
            case 0x20: type_ = kBar; break;
            case 0x30: type_ = kArea; break;
            case 0x70: type_ = kAreaBand; break;
            case 0x40: type_ = kSpike; break;
            case 0x80: type_ = kErrorBar; break;
            case 0x60: type_ = kHighLow; break;
            case 0x50: type_ = kDotPlot; break;
            default: type_ = kLine; break;
            }
        }
        uint32_t flags = storedFlags;
        // On a panel page the multiple graph bit counts as a series mode just when ApplyPage also
        // recorded 0x1000, which it does for two or more series.
        if (panelPage_ && !(live->viewArrangement & 0x1000)) flags &= ~0x10u;
        const bool xyLike = IsXyKind(type_) || EmpiricalQuantile();
        // Undoes kModeBits. Bits 0x100 and 0x200 are tested before the pair bit, and the XY-like
        // test picks the right member of each pair of modes that share bits.
        if (flags & 0x10) {
            if (flags & 0x100) mode_ = 8;
            else if (flags & 0x200) mode_ = 9;
            else if (type & 0x20000000) mode_ = 7;
            else mode_ = xyLike ? 6 : 2;
        } else if (type & 0x20000000) {
            mode_ = 5;
        } else if (type & 0x2000) {
            mode_ = xyLike ? 4 : 1;
        } else {
            mode_ = xyLike ? 3 : 0;
        }
        const uint32_t low = storedType & 0xFF;
        // A mixed graph keeps its first series in the low byte: 0x1040 is mixed with a spike,
        // giving 1. Other types may also yield a value here, which ApplyPage clears.
        firstSeries_ = low == 0x40 ? 1 : low == 0x30 ? 2 : low == 0x70 ? 3 : 0;
        axisBorders_ = static_cast<int>((storedFlags >> 20) & 0x3);
        linked_ = special == 0x2000000 && nativePossible_ ? 1 : 0;
        // -1 marks a graph that is not seasonal; Update turns it into 0 when the seasonal type is
        // chosen.
        seasonal_ = special == 0x3000000 ? 0 : special == 0x4000000 ? 1 : -1;
        general_ = storedFlags & 0x80000 ? 1 : 0;
        const GraphElementStyle* first = live->GetElement(0, 0);
        orientation_ = (first && first->requestedAxis >= 2) || (storedFlags & 0x800000) ? 1 : 0;
        // Compose writes 0x400000 for a single distribution graph; without that bit the layer
        // types open as multiple graphs.
        if (!(storedFlags & 0x400000) && (type_ == kDistribution || type_ == kQuantile)) mode_ = 2;
        if (type_ == kLine && nativePossible_) linked_ = 1;
        seriesPosition_ = source_->ViewCreationOptions().seriesPosition;
        int fixed;
        // Comes last so that a type with just one possible mode overrides whatever the words said.
        if (SeriesModeFixed(type_, n_, general_ == 1, &fixed)) mode_ = fixed;
    }

    // The lists start as one histogram, one theoretical quantile layer and no
    // fit; the stored list replaces the one of its kind.
    void LoadLayerLists() {
        distributions_.Reset();
        distributions_.AddElement(0, nullptr);
        quantiles_.ResetToKind(0, 0);
        fits_.Reset();
        if (!live->statLayers) return;
        std::unique_ptr<StatGraphLayerList> stored = ListFromStored(*live->statLayers);
        if (!stored) {
            // An unreadable stored list is not reported: the defaults above stay and the error is
            // dropped.
            ClearError();
            return;
        }
        // Record type 92 is the distribution list and 97 the quantile list; anything else is taken
        // as fits. The other two lists keep their defaults.
        StatGraphLayerList* target = stored->RecordType() == 92 ? static_cast<StatGraphLayerList*>(&distributions_)
                                   : stored->RecordType() == 97 ? static_cast<StatGraphLayerList*>(&quantiles_)
                                                                : static_cast<StatGraphLayerList*>(&fits_);
        target->Reset();
        // The stored list is destroyed on return, so the page takes clones of its layers.
        for (int k = 0; k < stored->Count(); ++k) target->Append(stored->At(k)->Clone());
    }

    // Common kind 1 is the combo's empirical row; kind 3 appears there as custom but is treated
    // alike. Such a graph uses the XY mode names and gets the 0x1 type bit in Compose.
    bool EmpiricalQuantile() const {
        const int kind = quantiles_.GetCommonKind();
        return type_ == kQuantile && (kind == 1 || kind == 3);
    }

    bool OnCommand(int id) override {
        if (id == kInitDistributionOptions || id == kInitFitOptions || id == kInitQuantileOptions) {
            RunLayerOptions(id);
            return true;
        }
        if (id == kInitLayoutOptions) {
            // The factor edits as they stand, then their options.
            ByCreateOpt options = ReadFactors();
            if (RunFactorOptionsDialog(ownerWindow, options, statistic_, type_) == kIdOk) {
                source_->ViewCreationOptions() = options;
                // The view's options are replaced right here, so ApplyPage would find them equal
                // to the edits; this flag is what still makes it rebuild.
                pageModified_ = true;
                MarkEdited();
            }
            return true;
        }
        return GrOptPage::OnCommand(id);
    }

    // The layer dialog of the button, again until every layer validates
    // (the first that fails is shown first) or the user cancels.
    void RunLayerOptions(int id) {
        StatGraphLayerList& list = id == kInitDistributionOptions ? static_cast<StatGraphLayerList&>(distributions_)
                                 : id == kInitFitOptions          ? static_cast<StatGraphLayerList&>(fits_)
                                                                  : static_cast<StatGraphLayerList&>(quantiles_);
        // An empty fit list has nothing to edit, so a layer is added first. Cancelling that, or
        // adding none, leaves the page untouched.
        if (id == kInitFitOptions && fits_.Count() == 0) {
            int added = -1;
            if (RunScatplotAddElementDialog(ownerWindow, fits_, &added) != kIdOk || added < 0) return;
        }
        int start = -1;
        for (;;) {
            const int code = id == kInitDistributionOptions ? RunDistribLayerDialog(ownerWindow, distributions_, start)
                           : id == kInitFitOptions          ? RunScatplotLayerDialog(ownerWindow, fits_, start)
                                                            : RunQQPlotLayerDialog(ownerWindow, quantiles_, n_, start);
            // Stops on cancel or when the dialog left an error pending. Otherwise a failed
            // validation clears its error and reopens the dialog at the failing layer.
            if (code != kIdOk || ErrorPending()) break;
            int failed = -1;
            if (list.ValidateAll(0, &failed)) break;
            ClearError();
            start = failed;
        }
        pageModified_ = true;
        MarkEdited();
        Update();
    }

    // A new choice of one of the lists: the list, custom or not, then holds
    // one layer of the kind (none for no fit).
    void ChooseLayer(StatGraphLayerList& list, int kind, bool none) {
        // Emptied first, so a custom list of several layers is replaced rather than extended.
        list.Reset();
        if (none) return;
        // The list is identified by address because each kind has its own AddElement, and the
        // quantile one takes an extra argument.
        if (&list == &distributions_) distributions_.AddElement(kind, nullptr);
        else if (&list == &fits_) fits_.AddElement(kind, nullptr);
        else quantiles_.AddElement(kind, nullptr, 1);
        // An error left pending would end the loop in RunLayerOptions after its first pass.
        ClearError();
    }

    void UpdateLayerCombos() {
        const int distribution = ChoiceOf(distributions_, 10);
        std::vector<std::string> names(std::begin(kDistributionNames), std::end(kDistributionNames) - 1);
        if (distribution == 10) names.push_back(kDistributionNames[10]);
        SetControlItems(kInitDistributionCombo, names);
        ShowChoice(kInitDistributionCombo, distribution);
        ShowControl(kInitDistributionCombo, type_ == kDistribution ? kShowNormal : kShowHide);
        ShowControl(kInitDistributionOptions, type_ == kDistribution ? kShowNormal : kShowHide);

        // Fit kinds run from 0 to 4, so 5 is free to mean custom. Adding 1 for the row puts no
        // fit, -1, on row 0 and custom on row 6.
        const int fit = ChoiceOf(fits_, 5);
        std::vector<std::string> fitNames(std::begin(kFitNames), std::end(kFitNames) - 1);
        if (fit == 5) fitNames.push_back(kFitNames[6]);
        SetControlItems(kInitFitCombo, fitNames);
        ShowChoice(kInitFitCombo, fit + 1);
        ShowControl(kInitFitCombo, type_ == kScatter || type_ == kXyLine ? kShowNormal : kShowHide);
        ShowControl(kInitFitOptions, type_ == kScatter || type_ == kXyLine ? kShowNormal : kShowHide);
        EnableControl(kInitFitCombo, mode_ != 4);

        const int common = quantiles_.GetCommonKind();
        std::vector<std::string> qq{"Theoretical"};
        if (n_ >= 2) qq.push_back("Empirical");
        if (common > 1) qq.push_back("Custom");
        SetControlItems(kInitQuantileCombo, qq);
        // Custom is found as the last row because the empirical row is missing with a single
        // series, which makes its number vary.
        ShowChoice(kInitQuantileCombo, common > 1 ? static_cast<int>(qq.size()) - 1 : common);
        ShowControl(kInitQuantileCombo, type_ == kQuantile ? kShowNormal : kShowHide);
        ShowControl(kInitQuantileOptions, type_ == kQuantile ? kShowNormal : kShowHide);
    }

    // --- the update step ----------------------------------------------------------------------
    void Update() {
        offeredTypes_ = OfferedGraphTypes(n_, general_ == 1, seasonalPossible_);
        // A type no longer offered falls back to the first one, or to row 2 for a categorical
        // graph, which is the spike since line, bar and spike are always offered.
        if (FindIndex(offeredTypes_, type_) < 0)
            type_ = offeredTypes_[general_ == 1 && offeredTypes_.size() > 2 ? 2 : 0];
        std::vector<std::string> names;
        for (int type : offeredTypes_) names.push_back(GraphInitTypeNames()[static_cast<size_t>(type)]);
        SetControlItems(kInitTypeList, names);
        ShowChoice(kInitTypeList, FindIndex(offeredTypes_, type_));
        ShowChoice(kInitGeneralCombo, general_);

        int fixed = 0;
        const bool modeFixed = SeriesModeFixed(type_, n_, general_ == 1, &fixed);
        if (modeFixed) mode_ = fixed;
        offeredModes_ = OfferedSeriesModes(type_, n_, general_ == 1, EmpiricalQuantile());
        // A current mode outside the usual choices gets a row of its own instead of being changed,
        // so opening the page does not alter the graph.
        if (FindIndex(offeredModes_, mode_) < 0) offeredModes_.push_back(mode_);
        std::vector<std::string> modes;
        for (int mode : offeredModes_) modes.push_back(kModeNames[mode]);
        SetControlItems(kInitModeCombo, modes);
        ShowChoice(kInitModeCombo, FindIndex(offeredModes_, mode_));
        EnableControl(kInitModeCombo, !modeFixed);
        ShowControl(kInitModeCombo, general_ == 1 ? kShowHide : kShowNormal);

        // Graph data.
        const bool uniqueOffered = type_ == kLine || type_ == kBar || type_ == kSpike || type_ == kDotPlot;
        offeredStatistics_.clear();
        std::vector<std::string> statistics;
        for (const Statistic& s : kStatistics) {
            if (s.code == 16 && !uniqueOffered) continue;
            offeredStatistics_.push_back(s.code);
            statistics.push_back(s.name);
        }
        SetControlItems(kInitDataCombo, statistics);
        // These cases plot the observations themselves, so the statistic is forced to raw data and
        // the combo is disabled.
        const bool rawOnly = type_ == kErrorBar || type_ == kHighLow || type_ == kXyArea || type_ == kXyBar ||
                             type_ == kDistribution || type_ == kQuantile || type_ == kBoxplot || type_ == kSeasonal ||
                             (general_ == 0 && (type_ == kScatter || type_ == kXyLine || panelPage_)) ||
                             (linked_ == 1 && nativePossible_ && type_ == kLine);
        if (rawOnly) statistic_ = 18;
        // A categorical pie needs one number per slice, so raw data becomes sums, code 4.
        if (general_ == 1 && type_ == kPie && statistic_ == 18) statistic_ = 4;
        if (FindIndex(offeredStatistics_, statistic_) < 0) statistic_ = 18;
        ShowChoice(kInitDataCombo, FindIndex(offeredStatistics_, statistic_));
        EnableControl(kInitDataCombo, !rawOnly);
        ShowControl(kInitQuantileEdit, statistic_ == kQuantileStatistic ? kShowNormal : kShowHide);

        ShowControl(kInitFirstSeriesCombo, type_ == kMixed ? kShowNormal : kShowHide);
        ShowChoice(kInitFirstSeriesCombo, std::max(0, firstSeries_));
        // Row 0 is the paneled form; this replaces the -1 that means not seasonal.
        if (type_ == kSeasonal && seasonal_ < 0) seasonal_ = 0;
        ShowControl(kInitSeasonalCombo, type_ == kSeasonal ? kShowNormal : kShowHide);
        ShowChoice(kInitSeasonalCombo, std::max(0, seasonal_));
        ShowControl(kInitLinkedCombo, nativePossible_ && type_ == kLine && general_ == 0 ? kShowNormal : kShowHide);
        ShowChoice(kInitLinkedCombo, linked_);
        // Stacked graphs, modes 1 and 4, carry no axis borders. The field is zeroed too, so that
        // Compose writes no border bits.
        const bool borders = OffersAxisBorders(type_) && mode_ != 1 && mode_ != 4;
        if (!borders) axisBorders_ = 0;
        ShowChoice(kInitAxisBordersCombo, axisBorders_);
        EnableControl(kInitAxisBordersCombo, borders);
        ShowControl(kInitOrientationCombo, OffersOrientation(type_, nativePossible_) ? kShowNormal : kShowHide);
        ShowChoice(kInitOrientationCombo, orientation_);

        // Sample breaks and NA handling.
        const bool lineLike = type_ == kLine || type_ == kArea || type_ == kAreaBand || type_ == kMixed ||
                              type_ == kXyLine || type_ == kXyArea;
        const bool breaksHidden = general_ == 1 || type_ == kScatter || type_ == kXyBar || type_ == kPie ||
                                  type_ == kDistribution || type_ == kQuantile || type_ == kBoxplot ||
                                  type_ == kSeasonal;
        // Missing values inside the sample matter to types that draw connected lines; sample
        // breaks matter to every type not excluded above.
        const bool naHandling = (showBreaks_ || (interiorNAs_ && lineLike)) && !breaksHidden;
        ShowControl(kInitBreaksCombo, showBreaks_ && !breaksHidden ? kShowNormal : kShowHide);
        ShowControl(kInitBreaksGroup, naHandling ? kShowNormal : kShowHide);
        ShowControl(kInitConnectCheck, naHandling ? kShowNormal : kShowHide);
        const bool breaksFixed = type_ == kXyLine || type_ == kXyArea || type_ == kScatter || type_ == kPie ||
                                 (linked_ == 1 && nativePossible_);
        EnableControl(kInitBreaksCombo, !breaksFixed);
        // A fixed type shows the drop choice without touching the record, so the user's setting
        // returns with a type that supports it. Bit 0x04, segments, is tested ahead of 0x01,
        // padding.
        ShowChoice(kInitBreaksCombo, breaksFixed ? 0 : live->connectMode & 0x04 ? 2 : live->connectMode & 0x01 ? 1 : 0);
        EnableControl(kInitConnectCheck, lineLike || (linked_ == 1 && nativePossible_));
        SetControlValue(kInitConnectCheck, live->connectMode & 0x02 ? 1 : 0);

        // Categorical factors.
        const int categorical = general_ == 1 ? kShowNormal : kShowHide;
        ShowControl(kInitAcrossEdit, categorical);
        ShowControl(kInitLayoutOptions, categorical);
        ShowControl(kInitWithinEdit, categorical);
        ShowControl(kInitTreatAsCombo, categorical);
        ShowChoice(kInitTreatAsCombo, seriesPosition_);
        // With a fixed mode there is no choice of how series are arranged, so the position of the
        // series factor is locked as well.
        EnableControl(kInitTreatAsCombo, !modeFixed);

        UpdatePanelCombos();
        UpdateLayerCombos();
    }

    void UpdatePanelCombos() {
        const bool shown = panelPage_ && general_ == 0;
        ShowControl(kInitPanelCombo, shown ? kShowNormal : kShowHide);
        // Bounds are drawn about a mean or median line, so they need a line graph in panel mode 3
        // or 4.
        ShowControl(kInitBoundCombo, shown && type_ == kLine && (panelMode_ == 3 || panelMode_ == 4) ? kShowNormal : kShowHide);
        if (!shown) return;
        std::vector<std::string> modes;
        if (type_ == kSeasonal) {
            modes = {"Individual cross sections"};
        } else if (type_ == kLine) {
            modes = {"Stack cross sections", "Individual cross sections", "Combined cross sections",
                     "Mean plus SD bounds", "Median plus quantiles"};
        } else {
            modes = {"Stack cross sections", "Individual cross sections", "Combined cross sections",
                     "Mean of cross sections", "Median of cross sections"};
            // The lists are cut from the end, which keeps row and panel mode equal: distributions
            // and quantiles keep modes 0 and 1, boxplots 0 to 2.
            if (type_ == kDistribution || type_ == kQuantile) modes.resize(2);
            if (type_ == kBoxplot) modes.resize(3);
        }
        // Settled before the bound list is filled, because that list depends on the final panel
        // mode.
        if (type_ == kSeasonal) panelMode_ = 1;
        else if (panelMode_ >= static_cast<int>(modes.size())) panelMode_ = 0;
        SetControlItems(kInitPanelCombo, modes);
        ShowChoice(kInitPanelCombo, type_ == kSeasonal ? 0 : panelMode_);
        if (panelMode_ == 3) {
            SetControlItems(kInitBoundCombo, {"None", "1 Std.Dev.", "2 Std.Dev.", "3 Std.Dev."});
        } else if (panelMode_ == 4) {
            SetControlItems(kInitBoundCombo, {"None", ".750 & .250 quantile", ".900 & .100 quantile", ".950 & .050 quantile",
                                              ".975 & .025 quantile", ".995 & .005 quantile", " Max &  Min"});
        }
        ShowChoice(kInitBoundCombo, panelBound_);
    }

    // --- changing the type ----------------------------------------------------------------------
    void ChangeType(int next) {
        if (next == type_) return;
        const int previous = type_;
        GraphElementStyle* first = live->GetElement(0, 1);
        // XY kinds request axis 2 for their first element, which would read as rotated in a type
        // that offers orientation. The request is reset when coming from a type that does not.
        if (OffersOrientation(next, nativePossible_) && !OffersOrientation(previous, nativePossible_) &&
            first->requestedAxis >= 2)
            first->requestedAxis = 0;
        // An XY graph starts with the first series on the horizontal axis and the second on axis
        // 0.
        if (IsXyKind(next) && !IsXyKind(previous) && first->requestedAxis != 2) {
            first->requestedAxis = 2;
            live->GetElement(1, 1)->requestedAxis = 0;
        }
        // The XY modes apply from three series on; with fewer, SeriesModeFixed settles the mode.
        const bool fromXy = IsXyKind(previous) && n_ > 2, toXy = IsXyKind(next) && n_ > 2;
        if (fromXy && !toXy) {
            // Keeps the nearest equivalent: stacked 4 becomes 1 where the new type can stack, and
            // every multiple or matrix mode becomes 2. A scatterplot matrix, mode 8, turned into
            // bars gives multiple graphs.
            if (mode_ == 3 || mode_ == 5) mode_ = 0;
            else if (mode_ == 4) mode_ = CanStack(next) ? 1 : 0;
            else if (mode_ >= 6) mode_ = 2;
        } else if (!fromXy && toXy) {
            if (mode_ == 0) mode_ = 3;
            else if (mode_ == 1) mode_ = 4;
            else if (mode_ == 2) mode_ = 6;
        } else if (CanStack(previous) && mode_ == 1 && !toXy) {
            // Between two types that are not XY, a stacked mode is dropped when the new type
            // cannot stack.
            int fixed;
            if (SeriesModeFixed(next, n_, general_ == 1, &fixed) || next == kSpike || next == kDistribution ||
                next == kBoxplot || next == kQuantile)
                mode_ = 0;
        }
        // XY area has no pair modes, as OfferedSeriesModes also has it, so pairs become first
        // against all.
        if (next == kXyArea) {
            if (mode_ == 5) mode_ = 3;
            if (mode_ == 7) mode_ = 6;
        }
        if (next == kDistribution && distributions_.Count() == 0) distributions_.AddElement(0, nullptr);
        if (next == kQuantile && quantiles_.Count() == 0) quantiles_.AddElement(0, nullptr, 1);
        // Overrides the mapping above: layer graphs start with one graph per series.
        if (next == kDistribution || next == kQuantile) mode_ = 2;
        type_ = next;
    }

    // --- composing and applying -------------------------------------------------------------------
    void Compose(uint32_t* typeOut, uint32_t* flagsOut, int* quantileOut) const {
        uint32_t type = kTypeWords[type_].type, flags = kTypeWords[type_].flags;
        if (type_ == kMixed) {
            static const uint32_t firstBits[4] = {0x20, 0x40, 0x30, 0x70};
            // The combo can report -1 for no selection, so the index is clamped and falls back to
            // bar.
            type |= firstBits[std::clamp(firstSeries_, 0, 3)];
        }
        // Two bits from bit 20 up, matching the shift in Load: a histogram border, 2, gives
        // 0x200000.
        flags |= static_cast<uint32_t>(axisBorders_) << 20;
        type |= kModeBits[mode_].type;
        flags |= kModeBits[mode_].flags;
        if (type_ == kLine && nativePossible_ && linked_ == 1) type = (type & ~0x0F000000u) | 0x2000000;
        if (type_ == kSeasonal) type = (type & ~0x0F000000u) | (seasonal_ == 1 ? 0x4000000u : 0x3000000u);
        // The two bits from bit 16 up name the layer kind: 1 fits, 2 distribution, 3 quantile.
        // TypeChangeResetMask reads the same field.
        if ((type_ == kScatter || type_ == kXyLine) && fits_.Count() > 0) flags = (flags & ~0x20000u) | 0x10000;
        if (EmpiricalQuantile()) type |= 0x1;
        if (orientation_ == 1 && OffersOrientation(type_, nativePossible_)) flags |= 0x800000;
        // One bit with two uses: a layer graph kept in a single graph, or a line graph plotted at
        // workfile frequency though native is possible. The type tells which is meant.
        if (((type_ == kDistribution || (type_ == kQuantile && !EmpiricalQuantile())) && mode_ == 0) ||
            (type_ == kLine && nativePossible_ && linked_ == 0))
            flags |= 0x400000;
        // The edit is read just while the quantile statistic is chosen; otherwise the stored value
        // passes through, so a hidden edit cannot change it.
        int quantile = live->categoryTolerance;
        if (statistic_ == kQuantileStatistic) quantile = StoredQuantile(std::atof(ControlText(kInitQuantileEdit).c_str()));
        // A categorical graph is marked 0x80000; 0x40000 marks a basic graph that shows a
        // statistic rather than raw data.
        if (general_ == 1) flags |= 0x80000;
        else if (statistic_ != 18) flags |= 0x40000;
        *typeOut = type;
        *flagsOut = flags;
        *quantileOut = quantile;
    }

    // Builds the factor list in order: across names, then within names, with the series factor
    // slipped in at one of four places. Across "A B", within "C" and position 1 give A, B, series,
    // C with an across count of 3.
    ByCreateOpt ReadFactors() const {
        const ByCreateOpt& current = source_->ViewCreationOptions();
        // When the view holds nothing but the series factor, a basic graph has no factor settings
        // worth carrying over.
        const bool onlySeries = current.FactorCount() == 1 && Upper1252(current.factors[0].name) == kSeriesFactorName;
        const bool useTemplate = current.FactorCount() > 0 && (general_ == 1 || !onlySeries);
        ByCreateOpt options;
        // With a single series the position has no effect on the layout, so it is fixed at 0.
        options.seriesPosition = n_ < 2 ? 0 : seriesPosition_;
        std::vector<std::string> names;
        auto addSeries = [&](int at) {
            if (options.seriesPosition == at) names.push_back(kSeriesFactorName);
        };
        addSeries(0);
        for (const std::string& name : Words(ControlText(kInitAcrossEdit).substr(0, 256))) names.push_back(name);
        addSeries(1);
        // Counted after position 1 and before position 2, since this is the border between across
        // and within.
        const int across = static_cast<int>(std::min<size_t>(names.size(), 7));
        addSeries(2);
        for (const std::string& name : Words(ControlText(kInitWithinEdit).substr(0, 256))) names.push_back(name);
        addSeries(3);
        // Seven factors in total, within names giving way first: five across and four within keep
        // five and two.
        if (names.size() > 7) names.resize(7);
        options.acrossCount = across;
        options.withinCount = static_cast<int>(names.size()) - across;
        for (size_t k = 0; k < names.size(); ++k) {
            ByFactor& factor = options.factors[k];
            factor.name = names[k];
            if (names[k] == kSeriesFactorName) {
                factor.flags = 0x0C000000;
                factor.binType = 0;
            }
            // Binning settings follow the factor by name, so moving a factor between the edits
            // does not lose them.
            if (!useTemplate) continue;
            for (int t = 0; t < current.FactorCount(); ++t) {
                if (Upper1252(current.factors[t].name) != names[k]) continue;
                factor.flags = current.factors[t].flags;
                factor.binType = current.factors[t].binType;
                factor.binCount = current.factors[t].binCount;
            }
        }
        if (useTemplate) {
            // -1 is kept as it is; any other count is capped, since there may now be fewer within
            // factors than before.
            options.uniqueCount = current.uniqueCount < 0 ? -1 : std::min(current.uniqueCount, options.withinCount);
            options.favorLegend = current.favorLegend;
        }
        return options;
    }

    // Works in a strict order: fields to rest, compose, validate, compare, and then change the
    // live graph. A validation failure therefore leaves the live type, layers and factors
    // untouched.
    void ApplyPage() {
        if (!graph) return;
        // The fields the chosen type does not use go back to their rest.
        if (type_ != kMixed) firstSeries_ = 0;
        if (type_ != kLine) linked_ = 0;
        if (type_ != kSeasonal) seasonal_ = -1;
        if (!OffersAxisBorders(type_)) axisBorders_ = 0;
        uint32_t type, flags;
        int quantile;
        Compose(&type, &flags, &quantile);
        // A basic graph carries empty factor options, so switching from categorical clears the
        // held ones.
        ByCreateOpt options = general_ == 1 ? ReadFactors() : ByCreateOpt{};
        if (!Validate(&options)) {
            ShowError(ownerWindow);
            pageModified_ = true;
            return;
        }
        // Two series in multiple graphs with panel mode 1 and no bound give 0x1 | 0x100 | 0x1000 =
        // 0x1101.
        const uint32_t panelWord = static_cast<uint32_t>(panelMode_ | (panelBound_ << 4) | 0x100 |
                                                         ((flags & 0x10) && n_ >= 2 ? 0x1000 : 0));
        const GraphTypePair before = live->Pair(0);
        ByCreateOpt& held = source_->ViewCreationOptions();
        // Layer lists are not compared here; their edits count through pageModified_. The quantile
        // matters just when it is the chosen statistic.
        const bool changed = pageModified_ || before.type != type || before.flags != flags ||
                             live->categoryMethod != statistic_ ||
                             (statistic_ == kQuantileStatistic && live->categoryTolerance != quantile) ||
                             live->viewArrangement != panelWord || !held.Equals(options);
        if (!changed) return;
        const bool panelChanged = live->viewArrangement != panelWord;
        // Describes what the old graph leaves behind, so it has to be taken before the type, the
        // arrangement and the held options are overwritten.
        const uint32_t mask = TypeChangeResetMask(before.type, before.flags, held.acrossCount > 0, panelChanged);
        live->viewArrangement = static_cast<uint16_t>(panelWord);
        graph->Relayout();
        // Resets before the new words are set, so that SetType has the last say.
        if (mask) live->CopySelectedCompact(GlobalGraphDefaults(), mask);
        live->SetType(type, flags, 0);
        const StatGraphLayerList* layers = type_ == kDistribution ? static_cast<const StatGraphLayerList*>(&distributions_)
                                         : type_ == kQuantile     ? static_cast<const StatGraphLayerList*>(&quantiles_)
                                         : (type_ == kScatter || type_ == kXyLine) && fits_.Count() > 0
                                             ? static_cast<const StatGraphLayerList*>(&fits_)
                                             : nullptr;
        // Types without layers store null, which removes layers left by the previous type.
        live->statLayers = layers ? ListToStored(*layers) : nullptr;
        live->categoryMethod = static_cast<uint8_t>(statistic_);
        live->categoryTolerance = static_cast<int16_t>(quantile);
        held = options;
        pageModified_ = false;
        GraphOptionsEditState().viewRebuilt = true;
        // A failed rebuild is reported, and the view is then rebuilt with the attributes saved in
        // the snapshot, if there is one.
        if (!source_->Rebuild()) {
            ShowError(ownerWindow);
            if (snapshot) source_->RebuildWithAttributes(*snapshot->set);
        }
        if (graph->IsMultiple()) Graph::ArrangeMultiple(graph, -1);
    }

    bool Validate(ByCreateOpt* options) {
        const long observations = source_->ViewSampleCount();
        if (type_ == kSeasonal) {
            const int periods = PeriodsPerCycle(source_->ViewPageFrequency());
            // Two full cycles are needed: with 12 periods at least 24 observations. An unknown
            // count, given as negative, also fails.
            if (observations < 0 || periods == 0 || observations < 2L * periods) {
                SetError(kErrorSeasonalGraphTwoYears);
                return false;
            }
        }
        if (general_ == 1) {
            if (!options->Validate(true)) return false;
            for (int k = 0; k < options->FactorCount(); ++k)
                if (options->factors[k].name != kSeriesFactorName && !source_->ViewFactorIsSeries(options->factors[k].name))
                    return false;
        }
        // An empty sample is an error just for views that have page observations.
        if (source_->ViewHasPageObservations() && observations == 0) {
            SetError(kErrorSampleNoObservations);
            return false;
        }
        return true;
    }

    GraphViewSource* source_;
    int n_ = 1;
    bool panelPage_ = false, showBreaks_ = false, interiorNAs_ = false, nativePossible_ = false;
    bool seasonalPossible_ = false;
    int general_ = 0, type_ = kLine, mode_ = 0, statistic_ = 18;
    double quantile_ = 0.05;
    int firstSeries_ = 0, axisBorders_ = 0, linked_ = 0, seasonal_ = -1, orientation_ = 0;
    int panelMode_ = 0, panelBound_ = 0, seriesPosition_ = 0;
    // Set for changes that the comparison in ApplyPage cannot see, such as layer edits, and after
    // a failed validation. Cleared once the new state is stored.
    bool pageModified_ = false;
    // Translate list rows to type, mode and statistic codes. Update refills them together with the
    // controls.
    std::vector<int> offeredTypes_, offeredModes_, offeredStatistics_;
    // The working layer lists of the three statistical kinds.
    DistribLayerList distributions_;
    QuantileLayerList quantiles_;
    ScatplotLayerList fits_;
};

}  // namespace

const std::vector<std::string>& GraphInitTypeNames() {
    // In TypeIndex order. The list is built once and lives on, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"Line & Symbol",
                                                "Bar",
                                                "Spike",
                                                "Area",
                                                "Area Band",
                                                "Mixed with Lines",
                                                "Dot Plot",
                                                "Error Bar",
                                                "High-Low (Open-Close)",
                                                "Scatter",
                                                "XY Line",
                                                "XY Area",
                                                "XY Bar (X-X-Y triplets)",
                                                "Pie",
                                                "Distribution",
                                                "Quantile - Quantile",
                                                "Boxplot",
                                                "Seasonal Graph"};
    return names;
}

// One series in a basic graph without a seasonal cycle gives eight types: line, bar, spike, area,
// dot plot, distribution, quantile and boxplot. Results are in rising type order.
std::vector<int> OfferedGraphTypes(int n, bool categorical, bool seasonalPossible) {
    std::vector<int> offered;
    const bool basic = !categorical;
    for (int type = 0; type < 18; ++type) {
        bool listed = true;
        switch (type) {
        case kAreaBand: case kMixed: case kErrorBar: case kHighLow: case kXyArea: listed = n > 1 && basic; break;
        case kScatter: case kXyLine: case kPie: listed = n > 1; break;
        case kXyBar: listed = n > 2 && basic; break;
        case kSeasonal: listed = seasonalPossible && basic; break;
        default: break;
        }
        if (listed) offered.push_back(type);
    }
    return offered;
}

// A scatter of four series offers modes 3 to 9; with three, the pair modes 5 and 7 drop out
// because there is one pair at most. The categorical flag is accepted but has no influence.
std::vector<int> OfferedSeriesModes(int type, int n, bool, bool empiricalQuantile) {
    const bool xyLike = IsXyKind(type) || empiricalQuantile;
    if (xyLike && n > 2) {
        std::vector<int> modes{3};
        if (!empiricalQuantile) modes.push_back(4);
        if (type != kXyArea && n > 3) modes.push_back(5);
        modes.push_back(6);
        if (type != kXyArea && n > 3) modes.push_back(7);
        modes.push_back(8);
        modes.push_back(9);
        return modes;
    }
    std::vector<int> modes{0};
    if (CanStack(type)) modes.push_back(1);
    modes.push_back(2);
    return modes;
}

// True when the type leaves no choice. The output is written in every case, 0 except for a
// seasonal graph of several series, so callers may pass an unset variable.
bool SeriesModeFixed(int type, int n, bool categorical, int* fixedMode) {
    *fixedMode = 0;
    if (type == kSeasonal) {
        *fixedMode = n >= 2 ? 2 : 0;
        return true;
    }
    if (n <= 1) return true;
    // Two series make a single XY pair, which has one arrangement.
    if (IsXyKind(type) && n < 3) return true;
    if (type == kErrorBar || type == kHighLow || type == kXyBar || type == kAreaBand || type == kMixed) return true;
    if (type == kPie && !categorical) return true;
    return false;
}

// Collects the attribute groups to reset to defaults, judged by the old graph's words rather than
// the new ones. An old distribution graph, flags 0x20000, adds 0x100A; with nothing special the
// mask is 0 and attributes are kept.
uint32_t TypeChangeResetMask(uint32_t type, uint32_t flags, bool hadAcrossFactors, bool panelChanged) {
    uint32_t mask = 0;
    if (flags & 0x300) mask |= 0x40001000;
    // Bits 20 to 27 of the type: 0x3000000, the paneled seasonal graph, becomes 0x30, and
    // 0x500000, the boxplot, becomes 0x05.
    const uint32_t special = (type >> 20) & 0xFF;
    if (special == 0x30 || special == 0x05) mask |= 0x21000000;
    if (hadAcrossFactors) mask |= 0x90000008;
    if (flags & 0x80000) mask |= 0x40;
    const uint32_t layers = (flags >> 16) & 0x3;
    if (layers == 1 || panelChanged) mask |= 0x2;
    if (layers == 2 || layers == 3) mask |= 0x100A;
    return mask;
}

int StoredQuantile(double quantile) {
    // Written as a negated range test so that NaN fails too. Text that atof cannot read arrives as
    // 0 and also yields 500, that is 0.05; 0.25 yields 2500.
    if (!(quantile >= 0.0001 && quantile <= 0.9999)) return 500;
    return static_cast<int>(quantile * 10000);
}

// The page class is local to this source, so callers get it through the base type. It is allocated
// with new and nothing here deletes it.
TPropertyPage* MakeGraphInitPage(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph,
                                 const GraphSnapshot* snapshot, GraphViewSource* source) {
    return new GraphInitPage(sheet, owner, graph, snapshot, source);
}

