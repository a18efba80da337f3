// BuildLayer of every statistical layer option: the computation over the
// series (or pair) of the request, the legend texts, the element styles
// and the layers handed to the graph. A computation that fails never fails
// the graph: its error is shown in the status bar and cleared, and the
// layer is added without data.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "statlayers/dist_computations.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_options.h"
#include "statlayers/option_words.h"
#include "statlayers/scatter_computations.h"
#include "numerics/kernels/kernel_functions.h"

namespace {

bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// A name not supplied reads as empty, which the legend code takes as no name, so callers need not
// check how many names came.
std::string Name(const LayerBuildRequest& request, size_t i) {
    return i < request.displayNames.size() ? request.displayNames[i] : std::string();
}

// After a computation: false when it failed, which is then shown and
// cleared. A user break stays pending.
bool ComputationSucceeded(const StatGraphLayerOptions& option) {
    if (!ErrorPending()) return true;
    // The builders tell the two failures apart by testing ErrorPending again: still pending means
    // a break and they return null, cleared means they go on with a layer of NA.
    if (CurrentError().code == kErrorUserBreak) return false;
    ClearError();
    ShowStatusText(("Error in computing " + option.GetName(0)).c_str());
    return false;
}

// One column of NA with the layer's number of rows.
LayerMatrix EmptyData(int rows) {
    // The row count must match what the computation would have made, the x row plus one per curve,
    // because the legends and codes of the layer are laid out for it.
    LayerMatrix empty;
    empty.Shape(rows, 1, NA);
    return empty;
}

// The legend of the main curve: the short name (after the series name
// under NamePrefix), the series name alone under NameOnly, or nothing.
std::string MainLegend(uint32_t flags, const std::string& seriesName, const std::string& shortName) {
    // The legend entry flag wins over the name-only flag when both are set. A series X with the
    // short name CDF reads "X CDF" under the prefix flag and "CDF" without it or without a name.
    if (Has(flags, kLayerLegendEntry)) {
        if (Has(flags, kLayerNamePrefix) && !seriesName.empty()) return seriesName + " " + shortName;
        return shortName;
    }
    if (Has(flags, kLayerNameOnly)) return seriesName;
    return "";
}

// The detail flag counts only together with the legend entry flag; callers rely on this and do not
// test the entry flag again.
bool WithDetail(uint32_t flags) { return Has(flags, kLayerLegendEntry) && Has(flags, kLayerLegendDetail); }

// The style of the next element: the given one, or the default at the
// counter, which then advances by the elements used.
LayerStyle TakeStyle(const LayerBuildRequest& request, int* counter, int used) {
    // Without a counter the default is element 0. With one, three curves starting at 2 take the
    // style of element 2 and leave the counter at 5, so the next layer does not reuse theirs. The
    // counter moves even when the style was given.
    LayerStyle style = Has(request.flags, kLayerGivenStyle) ? request.style
                                                            : request.graph->ElementStyle(counter ? *counter : 0);
    if (counter) *counter += used;
    return style;
}

std::string ParameterText(const std::vector<double>& values, const std::vector<std::string>& names) {
    std::string text = " (";
    // The loop stops at the shorter list, so a value without a name is left out and neither list
    // is read past its end.
    for (size_t i = 0; i < values.size() && i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i] + "=" + FormatOptionNumber4(values[i]);
    }
    return text + ")";
}

// The prefix of scatter fits: both names, or the second.
std::string PairPrefix(uint32_t flags, const LayerBuildRequest& request) {
    // Bit 0x1000 asks for both names and bit 0x2000 for the second alone; with both bits set the
    // pair wins.
    return SeriesPairPrefix(Has(flags, 0x1000), Has(flags, 0x2000), Name(request, 0), Name(request, 1));
}

GraphLayer* AddLayer(const LayerBuildRequest& request, StatDataLayer& layer) {
    return request.graph->AddDataLayers(layer);
}

}  // namespace

std::string SeriesPairPrefix(bool pairBoth, bool pairSecond, const std::string& first, const std::string& second) {
    std::string prefix;
    if (pairBoth) prefix = "(" + first + ", " + second + ")";
    else if (pairSecond) prefix = second;
    // The blank is part of the prefix, so callers append their text directly, and an empty prefix
    // adds none: "(X, Y) " for the pair, "Y " for the second.
    if (!prefix.empty()) prefix += " ";
    return prefix;
}

GraphLayer* HistogramOptions::BuildLayer(const LayerBuildRequest& request) {
    // The guard comes before any work, so a pending error is neither overwritten nor cleared by
    // ComputationSucceeded. observations is not tested and must be set.
    if (ErrorPending() || !request.graph || request.columns.empty()) return nullptr;
    StatDataLayer layer;
    std::vector<double> legendValues;
    ComputeHistogram(layer.data, legendValues, request.columns[0], *request.observations, *this);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        // Histogram type 0 has three rows and the other types two, so the row count used below is
        // the same with and without data.
        layer.data = EmptyData(histogramType == 0 ? 3 : 2);
    }
    std::string legend = MainLegend(request.flags, Name(request, 0), GetName(1));
    // The anchor and step are read only after a success, since a failed computation need not have
    // filled legendValues.
    if (ok && WithDetail(request.flags))
        legend += " (anchor=" + FormatOptionNumber4(legendValues[0]) + ", step=" + FormatOptionNumber4(legendValues[1]) +
                  ")";
    // Row 0 is not plotted itself, so legends, modes and step codes have one entry fewer than
    // there are rows.
    const int plotted = layer.data.rows - 1;
    layer.legends.assign(static_cast<size_t>(plotted), "");
    layer.legendModes.assign(static_cast<size_t>(plotted), 0);
    layer.stepCodes.assign(static_cast<size_t>(plotted), 0);
    if (histogramType == 0) {
        // Bars carry their legend on the first row.
        layer.typeWord = 0x10000001;
        // The legend goes in front and one blank drops off the end, so the list keeps its length:
        // two blanks become the legend and one blank.
        layer.legends.insert(layer.legends.begin(), legend);
        layer.legends.pop_back();
        layer.legendModes[0] = 4;
    } else {
        layer.typeWord = fill ? 0x40000001 : 0x10001;
        layer.legends[0] = legend;
        layer.legendModes[0] = 4;
    }
    layer.entryFlag = 2;
    layer.drawingKind = fill ? 3 : 7;
    // Filled shapes and lines draw on separate counters, so adding a filled layer does not shift
    // the styles of the lines after it.
    layer.style = TakeStyle(request, fill ? request.areaCounter : request.lineCounter, 1);
    if (Has(request.flags, kLayerSideAxisLabel) && axisLabelMode != 2) {
        // A scale of 3 or more falls back to the first label.
        static const char* const labels[] = {"Frequency", "Density", "Relative Frequency"};
        request.graph->AddTextAtSide('L', labels[scale < 3 ? scale : 0]);
    }
    return AddLayer(request, layer);
}

GraphLayer* KernelDistOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.empty()) return nullptr;
    StatDataLayer layer;
    std::vector<double> bandwidths;
    ComputeKernelDensity(layer.data, bandwidths, request.columns[0], *request.observations, kernelValues);
    const int curves = kernelValues.bracketed ? 3 : 1;
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        layer.data = EmptyData(1 + curves);
    }
    // A shared legend makes sense only for several curves; with one curve the flag changes nothing
    // and the detail text is kept.
    const bool single = Has(request.flags, kLayerSingleLegend) && curves != 1;
    const std::string common = MainLegend(request.flags, Name(request, 0), GetName(1));
    for (int c = 0; c < curves; ++c) {
        std::string legend = single && c > 0 ? "" : common;
        // Each curve has its own bandwidth, so the kernel and h are left out when one legend
        // stands for all of them. The test of ok also keeps bandwidths from being read after a
        // failure.
        if (ok && WithDetail(request.flags) && !single)
            legend += std::string(" (") + KernelName(kernelValues.kernel) + ", h=" + FormatOptionNumber4(bandwidths[c]) +
                      ")";
        layer.legends.push_back(legend);
        layer.legendModes.push_back(c == 0 ? 4 : 0);
        layer.stepCodes.push_back(0);
    }
    layer.typeWord = fill ? 0x40000001 : 0x10001;
    layer.entryFlag = 2;
    layer.drawingKind = fill ? 3 : 7;
    layer.sharedStyle = single;
    // Curves under one legend share a style and use up one element; otherwise the three bracketed
    // curves use three, and the counter must move past them all.
    layer.style = TakeStyle(request, fill ? request.areaCounter : request.lineCounter, single ? 1 : curves);
    if (Has(request.flags, kLayerSideAxisLabel) && !matrixMode) request.graph->AddTextAtSide('L', "Density");
    return AddLayer(request, layer);
}

GraphLayer* TheoryDistOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.empty()) return nullptr;
    StatDataLayer layer;
    std::vector<double> values;
    std::vector<std::string> names;
    // values and names are filled as parallel lists for ParameterText, which pairs them by
    // position.
    ComputeTheoryDensity(layer.data, values, names, request.columns[0], *request.observations, *this);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        layer.data = EmptyData(2);
    }
    const std::string distributionName = TheoryDistSpecTransfer::DistributionName(distribution);
    std::string legend;
    if (Has(request.flags, kLayerLegendEntry))
        legend = (Has(request.flags, kLayerNamePrefix) ? Name(request, 0) + " " : "") + distributionName;
    else if (Has(request.flags, kLayerNameOnly))
        legend = Name(request, 0);
    // The parameters are left out after a failure, while the distribution name stays in the legend
    // of the empty layer.
    if (ok && WithDetail(request.flags)) legend += ParameterText(values, names);
    layer.legends = {legend};
    layer.legendModes = {4};
    layer.stepCodes = {0};
    layer.typeWord = fill ? 0x40000001 : 0x10001;
    layer.entryFlag = 2;
    layer.drawingKind = fill ? 3 : 7;
    layer.style = TakeStyle(request, fill ? request.areaCounter : request.lineCounter, 1);
    if (Has(request.flags, kLayerSideAxisLabel)) request.graph->AddTextAtSide('L', "Density");
    return AddLayer(request, layer);
}

GraphLayer* EmpiricalDistOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.empty()) return nullptr;
    StatDataLayer main;
    LayerMatrix bands;
    // The bands pointer is null when no intervals are asked for, so bands stays empty and the
    // early return below skips the second layer.
    ComputeEmpiricalDist(main.data, request.columns[0], *request.observations, *this,
                         confidenceIntervals ? &bands : nullptr);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        main.data = EmptyData(2);
    }
    static const char* const bases[] = {"CDF", "Survivor", "Log Survivor", ""};
    // f picks the base name, step code, type word and axis in one go: 0 to 2 are the probability
    // forms and 3 the quantile form. A function of 4 or more is treated as 0.
    const int f = function < 4 ? function : 0;
    const bool drawBands = confidenceIntervals != 0;
    const bool ownStyle = Has(request.flags, kLayerCiOwnStyle);
    std::string legend = MainLegend(request.flags, Name(request, 0), bases[f]);
    if (f == 3 && !Has(request.flags, kLayerLegendEntry) && !Has(request.flags, kLayerNameOnly)) legend.clear();
    // Adding 0.5 before the floor rounds to the nearest whole percent, so a level of 0.95 gives 95
    // even if the product falls just short of it. The sign of the level is ignored.
    const int percentage = static_cast<int>(std::floor(std::fabs(100 * ciLevel) + 0.5));
    if (ok && WithDetail(request.flags) && drawBands && !ownStyle)
        legend += " (with " + std::to_string(percentage) + "% CI)";
    main.legends = {legend};
    main.legendModes = {0};
    // The curve gets step codes 17, 18 and 19 for the three probability forms, and the bands below
    // get 1, 2 and 3. The quantile form has code 0 in both layers.
    main.stepCodes = {f == 3 ? 0 : 17 + f};
    main.typeWord = f == 3 ? 0x20001 : 0x10001;
    main.entryFlag = 2;
    main.drawingKind = 7;
    main.style = TakeStyle(request, request.lineCounter, 1);
    if (Has(request.flags, kLayerSideAxisLabel) && (!Has(request.flags, kLayerLegendEntry) || Has(request.flags, 0x1000)))
        request.graph->AddTextAtSide('L', f == 2 ? "Log Probability" : f == 3 ? "Quantile" : "Probability");
    // Probabilities lie between 0 and 1, so the axis gets a margin of 0.025 at each end. The
    // quantile form has them along the bottom, hence the other side, and the log form gets no
    // fixed range.
    if (f <= 1) request.graph->SetAxisRange('L', -0.025, 1.025);
    if (f == 3) request.graph->SetAxisRange('B', -0.025, 1.025);
    GraphLayer* result = AddLayer(request, main);
    if (!drawBands) return result;
    StatDataLayer band;
    // The bands are used only if they have as many columns as the curve; otherwise they become an
    // NA layer of three rows, which still fits the two legends and codes set below.
    band.data = ok && bands.columns == main.data.columns ? bands : EmptyData(3);
    const std::string bandLegend = WithDetail(request.flags) && !Has(request.flags, 0x1000)
                                       ? std::to_string(percentage) + "% CI"
                                       : std::string();
    band.legends = {bandLegend, ""};
    band.legendModes = {0, 0};
    band.stepCodes = {f == 3 ? 0 : 1 + f, f == 3 ? 0 : 1 + f};
    band.typeWord = 0x10001;
    band.entryFlag = 2;
    band.drawingKind = 7;
    band.sharedStyle = true;
    // With the flag set the bands repeat the style of the curve and the counter stays put.
    // Otherwise they take the next element and move the counter by one for both bands, which share
    // it.
    if (ownStyle) {
        band.style = main.style;
    } else {
        band.style = request.graph->ElementStyle(*request.lineCounter);
        ++*request.lineCounter;
        // The bands are drawn two dash patterns lighter than the curve.
        const int pattern = band.style.linePattern == LayerStyle::kAutoByte ? 0 : band.style.linePattern;
        // Pattern 5 becomes 3, and 0 and 1 both become 0 rather than going negative. An automatic
        // pattern is counted as 0, so it turns into an explicit 0.
        const int moved = pattern >= 2 ? pattern - 2 : 0;
        if (moved < 24) band.style.linePattern = static_cast<uint8_t>(moved);
    }
    // With bands drawn the caller gets the band layer back, not the layer of the curve added
    // before it.
    return AddLayer(request, band);
}

namespace {

// The points of a quantile-quantile plot and, with showLine, the line.
GraphLayer* AddQuantilePairs(const QQGraphLayerOptions& option, const LayerBuildRequest& request, LayerMatrix data,
                             const std::vector<double>& line, const std::string& xName, const std::string& yName,
                             uint32_t typeWord) {
    StatDataLayer points;
    points.data = std::move(data);
    points.legends = {yName};
    points.legendModes = {1};
    points.stepCodes = {0};
    points.typeWord = typeWord;
    points.entryFlag = 3;
    points.drawingKind = 7;
    // The points take their style first, so that the line below can either copy it or take the
    // element that follows.
    points.style = TakeStyle(request, request.lineCounter, 1);
    if (Has(request.flags, kLayerSideAxisLabel)) request.graph->AddTextAtSide('B', xName);
    GraphLayer* result = request.graph->AddDataLayers(points);
    if (!option.showLine) return result;
    StatOverlayLayer overlay;
    overlay.kind = 0;
    overlay.entryFlag = 3;
    // The overlay always gets two values; a line that came back too short is passed on as NA.
    overlay.values = {line.size() > 1 ? line[0] : NA, line.size() > 1 ? line[1] : NA};
    // Under any of these bits the line looks like its points and uses up no element, so the
    // counter moves by one for the pair instead of two.
    if (Has(request.flags, 0x1000) || Has(request.flags, 0x2000) || Has(request.flags, 0x800000)) {
        overlay.style = points.style;
    } else {
        overlay.style = request.graph->ElementStyle(*request.lineCounter);
        ++*request.lineCounter;
    }
    GraphLayer* lineLayer = request.graph->InsertOverlayLayer(overlay);
    // The line is the layer returned when it was made; otherwise the caller still gets the points.
    return lineLayer ? lineLayer : result;
}

}  // namespace

GraphLayer* QuantileTheoryOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.empty()) return nullptr;
    LayerMatrix data;
    std::vector<double> line, values;
    std::vector<std::string> names;
    ComputeTheoryQQ(data, line, values, names, request.columns[0], *request.observations, *this);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        data = EmptyData(2);
        // The line is set to two NA values, so the points and the overlay are still added after a
        // failure, both without data.
        line.assign(2, NA);
    }
    std::string theory = TheoryDistSpecTransfer::DistributionName(referenceDist.distribution);
    // The parameters are shown for legendLabels 3 even without the detail flag, but not after a
    // failure, when they may not have been estimated.
    if (ok && (WithDetail(request.flags) || legendLabels == 3)) theory += ParameterText(values, names);
    const std::string first = Name(request, 0);
    // An empty name stays empty, so the axis does not end up with a bare "Quantiles of ".
    const std::string xName = first.empty() ? first : "Quantiles of " + first;
    return AddQuantilePairs(*this, request, std::move(data), line, xName, "Quantiles of " + theory, 0x20001);
}

GraphLayer* QuantileEmpiricalOptions::BuildLayer(const LayerBuildRequest& request) {
    // Builders of pairs need two columns: column 0 is the first series, shown along the bottom,
    // and column 1 the second.
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    LayerMatrix data;
    std::vector<double> line;
    ComputeEmpiricalQQ(data, line, request.columns[0], request.columns[1], *request.observations, quantileMethod,
                       showLine != 0);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        data = EmptyData(2);
        line.assign(2, NA);
    }
    const std::string first = Name(request, 0), second = Name(request, 1);
    // Bits 0x1000 and 0x2000 drop the words "Quantiles of " from the first and the second name
    // respectively, each on its own.
    const std::string xName = first.empty() || Has(request.flags, 0x1000) ? first : "Quantiles of " + first;
    const std::string yName = Has(request.flags, 0x2000) ? second : "Quantiles of " + second;
    // Bit 0x20000000 of the graph's own type word is carried over into the layer's; the rest of
    // the word is the same in both cases.
    const uint32_t typeWord = (request.graph->TypeWord() & 0x20000000u) ? 0x20020001u : 0x20001u;
    return AddQuantilePairs(*this, request, std::move(data), line, xName, yName, typeWord);
}

GraphLayer* GlobalRegOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    std::vector<double> coefficients;
    ComputeGlobalRegFit(coefficients, request.columns[0], request.columns[1], *request.observations, *this);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        // Two NA values keep the overlay in the form of a line with intercept and slope, and the
        // legend code below finds nothing to print for them.
        coefficients = {NA, NA};
    }
    StatOverlayLayer overlay;
    overlay.kind = 0;
    overlay.values = coefficients;
    // Kind 5 of the x transform is passed on as 0 here, while the legend below still tests the
    // original kind.
    overlay.xKind = xTransform.kind == 5 ? 0 : xTransform.kind;
    overlay.yKind = yTransform.kind;
    // A missing transform parameter reaches the overlay as 0 instead of NA.
    overlay.xParameter = IsMissing(xTransform.param) ? 0 : xTransform.param;
    overlay.yParameter = IsMissing(yTransform.param) ? 0 : yTransform.param;
    if (Has(request.flags, kLayerLegendEntry)) {
        if (Has(request.flags, kLayerLegendDetail)) {
            const std::string yText = TransformedSeriesText(yTransform, Name(request, 1));
            const std::string xText = TransformedSeriesText(xTransform, Name(request, 0));
            // The coefficients are fetched with a length check, so a fit that gave fewer than two
            // is treated as missing and no equation is written.
            const double c0 = coefficients.empty() ? NA : coefficients[0];
            const double c1 = coefficients.size() > 1 ? coefficients[1] : NA;
            if (!IsMissing(c0) && !IsMissing(c1)) {
                // For this kind the equation is written without numbers, just the y text equal to
                // the x text.
                if (xTransform.kind == 5) {
                    overlay.legend = yText + "=" + xText;
                } else {
                    // Only a positive slope needs a plus sign, since a negative number brings its
                    // own minus. A slope of exactly 0 drops the x term, and the equation is the
                    // constant alone.
                    overlay.legend = yText + "=" + FormatOptionNumber4(c0) + (c1 > 0 ? "+" : "");
                    if (c1 != 0) overlay.legend += FormatOptionNumber4(c1) + "*" + xText;
                }
            }
            if (robustIterations > 0) overlay.legend += ", (iter=" + std::to_string(robustIterations) + ")";
        } else {
            const std::string second = Name(request, 1);
            // Without detail the legend names the second series only, the one on the left of the
            // equation, and skips the prefix when it has no name.
            overlay.legend = (Has(request.flags, kLayerNamePrefix) && !second.empty() ? second + " " : "") +
                             TransformFitName(yTransform, xTransform) + " Fit";
        }
    }
    overlay.style = TakeStyle(request, request.lineCounter, 1);
    return request.graph->InsertOverlayLayer(overlay);
}

namespace {

// The curves of a kernel or nearest-neighbour fit as one line layer.
GraphLayer* AddFitCurves(const LayerBuildRequest& request, LayerMatrix data, int curves, const std::string& common,
                         const std::vector<std::string>& details, bool detail) {
    // Without detail the curves could not be told apart by their texts, so one legend and one
    // style then stand for all of them.
    const bool single = Has(request.flags, kLayerSingleLegend) || !detail;
    StatDataLayer layer;
    layer.data = std::move(data);
    for (int c = 0; c < curves; ++c) {
        // With a shared legend the curves after the first get blank entries; otherwise each one
        // gets the common text and its own detail.
        layer.legends.push_back(single && c > 0 ? "" : common + (detail && !single ? details[c] : ""));
        layer.legendModes.push_back(0);
        layer.stepCodes.push_back(0);
    }
    // The loop leaves the detail out whenever the legend is shared. With a single curve nothing is
    // ambiguous, so it is put back here.
    if (single && curves == 1 && !details.empty() && detail) layer.legends[0] = common + details[0];
    layer.typeWord = 0x10001;
    layer.entryFlag = 1;
    layer.drawingKind = 7;
    layer.sharedStyle = single;
    // The counter moves by one for a shared style and by the number of curves otherwise, so the
    // next line starts with a fresh element.
    layer.style = TakeStyle(request, request.lineCounter, single ? 1 : curves);
    return request.graph->AddDataLayers(layer);
}

}  // namespace

GraphLayer* KernelRegOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    LayerMatrix data;
    std::vector<double> bandwidths;
    ComputeKernelRegFit(data, bandwidths, request.columns[0], request.columns[1], *request.observations, *this, nullptr,
                        request.observationCount);
    const int curves = kernelValues.bracketed ? 3 : 1;
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        data = EmptyData(1 + curves);
    }
    // common stays empty without the legend entry flag, and detail is then false as well, so the
    // curves are added with blank legends.
    std::string common;
    if (Has(request.flags, kLayerLegendEntry))
        common = (Has(request.flags, kLayerNamePrefix) ? PairPrefix(request.flags, request) : "") + "Kernel Fit";
    std::vector<std::string> details;
    for (int c = 0; c < curves; ++c)
        details.push_back(std::string(" (") + KernelName(kernelValues.kernel) + ", h=" +
                          (ok ? FormatOptionNumber4(bandwidths[c]) : std::string("NA")) + ")");
    // Several curves under one legend cannot show one bandwidth, so detail is switched off for
    // them. A failed fit shows none either.
    const bool detail = ok && WithDetail(request.flags) && !(Has(request.flags, kLayerSingleLegend) && curves != 1);
    return AddFitCurves(request, std::move(data), curves, common, details, detail);
}

GraphLayer* LocalRegOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    LayerMatrix data;
    std::vector<double> spans;
    ComputeLocalRegFit(data, spans, request.columns[0], request.columns[1], *request.observations, *this, nullptr,
                       request.observationCount);
    const int curves = bracketed ? 3 : 1;
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        data = EmptyData(1 + curves);
        // Here the detail does not depend on success, so the spans must be there to print after a
        // failure too. A bandwidth of 0.3 gives 0.15, 0.3 and 0.45 when bracketed.
        spans = bracketed ? std::vector<double>{0.5 * bandwidth, bandwidth, 1.5 * bandwidth}
                          : std::vector<double>{bandwidth};
    }
    std::string common;
    const bool detail = WithDetail(request.flags) && !(Has(request.flags, kLayerSingleLegend) && curves != 1);
    if (Has(request.flags, kLayerLegendEntry)) {
        common = (Has(request.flags, kLayerNamePrefix) ? PairPrefix(request.flags, request) : "") +
                 (localWeighting ? "Lowess " : "Local ") +
                 (degree == 0 ? std::string("Nadaraya-Watson")
                              : degree == 1 ? std::string("Linear") : "Polynomial-" + std::to_string(degree)) +
                 " Fit";
        // The bracket opened here is closed by the detail text below, so both conditions have to
        // stay in step. Lowess weighting, degree 1 and 3 iterations give "Lowess Linear Fit
        // (iters=3)" without detail.
        if (detail || robustIterations > 0) common += " (";
    }
    std::vector<std::string> details;
    for (int c = 0; c < curves; ++c) {
        const std::string iterations = robustIterations >= 1 ? ", iters=" + std::to_string(robustIterations) : "";
        // With detail the text holds the span of its curve and any iterations; without it the
        // iterations alone, the same for every curve.
        details.push_back(detail ? "span=" + FormatOptionNumber4(spans[c]) + iterations + ")"
                                 : "iters=" + std::to_string(robustIterations) + ")");
    }
    // AddFitCurves adds details only when detail is set, so the iteration text, with its closing
    // bracket, has to be joined to the common legend here.
    if (Has(request.flags, kLayerLegendEntry) && !detail && robustIterations > 0) common += details[0];
    return AddFitCurves(request, std::move(data), curves, common, details, detail);
}

GraphLayer* OrthRegOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    std::vector<double> means, covariance;
    ComputeBivariateMoments(means, covariance, request.columns[0], request.columns[1], *request.observations);
    // The angle is worked out before the check, so an error from either call is caught by the one
    // test and replaces both results with NA.
    double angle = OrthRegAngle(covariance[0], covariance[1], covariance[2]);
    const bool ok = ComputationSucceeded(*this);
    if (!ok) {
        if (ErrorPending()) return nullptr;
        means.assign(2, NA);
        angle = NA;
    }
    StatOverlayLayer overlay;
    overlay.kind = 1;
    // An overlay of kind 1 is given by a point, the two means, and the angle of the line through
    // it, not by intercept and slope as in kind 0.
    overlay.values = {means[0], means[1], angle};
    if (Has(request.flags, kLayerLegendEntry)) {
        overlay.legend = (Has(request.flags, kLayerNamePrefix) ? PairPrefix(request.flags, request) : "") +
                         "Orthogonal Fit";
        if (ok && Has(request.flags, kLayerLegendDetail))
            overlay.legend += " (" + FormatOptionNumber4(means[0]) + "," + FormatOptionNumber4(means[1]) + "," +
                              FormatOptionNumber4(angle) + ")";
    }
    overlay.style = TakeStyle(request, request.lineCounter, 1);
    return request.graph->InsertOverlayLayer(overlay);
}

GraphLayer* ScatCellipseOptions::BuildLayer(const LayerBuildRequest& request) {
    if (ErrorPending() || !request.graph || request.columns.size() < 2) return nullptr;
    std::vector<double> means, covariance;
    // The returned count is kept because the F form of the ellipse needs it below.
    const int n = ComputeBivariateMoments(means, covariance, request.columns[0], request.columns[1],
                                          *request.observations);
    if (!ComputationSucceeded(*this)) {
        if (ErrorPending()) return nullptr;
        means.assign(2, NA);
        covariance.assign(3, NA);
    }
    std::string legend;
    if (Has(request.flags, kLayerLegendEntry)) {
        legend = Has(request.flags, kLayerNamePrefix) ? PairPrefix(request.flags, request) : "";
        std::string list;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::string text = FormatValue(sizes[i], "g.3").c_str();
            // A text of exactly three characters, as for a size of 0.5, is formatted again with
            // the fixed format.
            if (text.size() == 3) text = FormatValue(sizes[i], "f.2").c_str();
            list += (i > 0 ? ", " : "") + text;
        }
        // Several sizes are joined in brackets, as in "(a, b)", while a single one stands bare.
        // The blank after them is added only when there is some text before the word Ellipse.
        legend += sizes.size() > 1 ? "(" + list + ")" : list;
        if (!legend.empty()) legend += " ";
        if (Has(request.flags, kLayerLegendDetail)) legend += chiSquare ? "Chi-Sq-" : "F-";
        legend += "Ellipse";
        // Leading blanks are cut whichever piece they came from, so the legend starts with its
        // first visible character.
        const size_t first = legend.find_first_not_of(' ');
        legend = first == std::string::npos ? std::string() : legend.substr(first);
    }
    // The style is taken once before the loop, so all ellipses look alike and use up one element
    // whatever the number of sizes.
    const LayerStyle style = TakeStyle(request, request.lineCounter, 1);
    GraphLayer* result = nullptr;
    for (size_t i = 0; i < sizes.size(); ++i) {
        StatOverlayLayer overlay;
        overlay.kind = 2;
        // The last value selects the form: 0 for chi-square, otherwise n - 2, so 50 pairs give 48.
        overlay.values = {means[0], means[1], covariance[0], covariance[1], covariance[2], sizes[i],
                          chiSquare ? 0.0 : static_cast<double>(n - 2)};
        overlay.style = style;
        // Only the last ellipse carries the legend, which already lists every size, so the group
        // has one entry.
        if (i + 1 == sizes.size()) overlay.legend = legend;
        // A layer that was not made does not replace an earlier one; the result is null only when
        // no ellipse was added, as with an empty list of sizes.
        if (GraphLayer* made = request.graph->InsertOverlayLayer(overlay)) result = made;
    }
    return result;
}
