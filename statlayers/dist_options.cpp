// Options of distribution and quantile-quantile layers: conversions to and
// from their transfer records, equality, copies, checks and record fields.
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/na_operators.h"
#include "graph/graph_attributes.h"
#include "graph/record_bytes.h"
#include "statlayers/layer_options.h"
#include "statlayers/layer_records.h"

using graph_records::RecordBytes;

namespace {

// A missing value counts as equal to another missing value, so two layers that both leave a
// parameter to be estimated compare equal, which a plain == on the numbers need not give.
bool SameNumber(double a, double b) { return IsEqualTreatingNA(a, b) != 0; }

// An empty text and NA stand for one another: a parameter left blank is one the fit estimates.
// ParameterText turns NA back into an empty text, so a blank survives the trip through a transfer
// record instead of turning into a number.
double ParameterValue(const std::string& text) { return text.empty() ? NA : EvaluateOptionNumber(text); }
std::string ParameterText(double value) { return IsMissing(value) ? std::string() : FormatOptionNumber(value); }

// Lets the transfer's text-based check judge options that are held as numbers. The result is 1 for
// a pass, with the options untouched, and 0 for a failure, after which the options are reloaded
// from what the transfer holds.
template <typename Options, typename Transfer>
int CheckThroughTransfer(Options& options, Transfer& transfer, bool quiet) {
    options.ToTransfer(transfer);
    if (transfer.Check(quiet)) return 1;
    // FromTransfer copies nothing while an error is pending, and the failed check may have left
    // one, so the error is put aside before the options are reloaded.
    SavedError saved;
    options.FromTransfer(transfer);
    return 0;
}

}  // namespace

// Most fields map by name, but extra1 and extra2 have meanings that can be seen only here: the
// fill hatch and the symbol size. Code that reads them back must use the same assignment.
LayerStyle LayerStyle::FromElementStyle(const GraphElementStyle& style) {
    LayerStyle out;
    out.colour = style.color;
    out.secondColour = style.fillColor;
    out.linePattern = style.linePattern;
    out.symbol = style.symbol;
    out.lineWidth = style.lineWidth;
    out.fill = style.fillGray;
    out.extra1 = style.fillHatch;
    out.extra2 = style.symbolSize;
    return out;
}

// Layers whose class does not override Validate come through here, so CheckAndReset decides and a
// failing check may change the options as well as return 0.
int StatGraphLayerOptions::Validate(int quiet) { return CheckAndReset(quiet != 0); }


// ---- theoretical distributions ----------------------------------------------------------

DistEstimationSpec::DistEstimationSpec()
    : convergence(DefaultLayerConvergence()), maxIterations(DefaultLayerMaxIterations()), showSettings(DefaultLayerShowSettings()) {}

// The convergence goes through SameNumber so that two missing values match; the integer settings
// compare exactly.
bool DistEstimationSpec::operator==(const DistEstimationSpec& o) const {
    return SameNumber(convergence, o.convergence) && maxIterations == o.maxIterations && useBHHH == o.useBHHH &&
           userStartValues == o.userStartValues && showSettings == o.showSettings;
}

// The parameters start as NA rather than 0, because 0 would be taken for a value fixed by the user
// while NA asks for an estimate.
TheoryDistOptions::TheoryDistOptions() : param1(NA), param2(NA), param3(NA) {}

// The delegated constructor puts the defaults in place first, so they stand if an error keeps
// SetFromOptionText from copying anything.
TheoryDistOptions::TheoryDistOptions(const vstring* words) : TheoryDistOptions() { SetFromOptionText(words); }

std::string TheoryDistOptions::GetName(int shortName) const {
    return shortName ? "Theoretical" : "Theoretical Distribution";
}

std::unique_ptr<StatGraphLayerOptions> TheoryDistOptions::Clone() const {
    return std::make_unique<TheoryDistOptions>(*this);
}

void TheoryDistOptions::SetFromOptionText(const vstring* words) {
    TheoryDistTransfer transfer;
    transfer.Parse(words);
    // Without words the object goes back to its defaults. The assignment does so even while an
    // error is pending, when the FromTransfer below returns at once.
    if (!words) *this = TheoryDistOptions();
    FromTransfer(transfer);
}

// Numbers become text here because the transfer works on what a user could have typed;
// FromTransfer evaluates the same texts back. The two must cover the same fields, or CheckAndReset
// would put a transfer default in place of a setting on failure.
void TheoryDistOptions::ToTransfer(TheoryDistTransfer& t) const {
    t.distribution = distribution;
    t.parameters[0] = ParameterText(param1);
    t.parameters[1] = ParameterText(param2);
    t.parameters[2] = ParameterText(param3);
    t.fill = fill;
    t.estimation.convergence = FormatOptionNumber(estimation.convergence);
    t.estimation.maxIterations = DecimalOptionText(estimation.maxIterations);
    t.estimation.bhhh = estimation.useBHHH;
    t.estimation.userStartValues = estimation.userStartValues;
    t.estimation.displaySettings = estimation.showSettings;
    t.legend.choice = legendLabels;
}

void TheoryDistOptions::FromTransfer(const TheoryDistTransfer& t) {
    // A parse stops part way when a text raises an error. Returning here keeps the previous
    // settings whole instead of mixing them with a half-filled transfer.
    if (ErrorPending()) return;
    distribution = static_cast<uint8_t>(t.distribution);
    param1 = ParameterValue(t.parameters[0]);
    param2 = ParameterValue(t.parameters[1]);
    param3 = ParameterValue(t.parameters[2]);
    fill = static_cast<uint8_t>(t.fill);
    estimation.convergence = EvaluateOptionNumber(t.estimation.convergence);
    estimation.maxIterations = EvaluateOptionInteger(t.estimation.maxIterations);
    estimation.useBHHH = static_cast<uint8_t>(t.estimation.bhhh);
    estimation.userStartValues = static_cast<uint8_t>(t.estimation.userStartValues);
    estimation.showSettings = static_cast<uint8_t>(t.estimation.displaySettings);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string TheoryDistOptions::ToOptionText() const {
    TheoryDistTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void TheoryDistOptions::AppendSummary(std::vector<std::string>& lines) const {
    TheoryDistTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

// Layers that differ only in their legend labels compare equal; the labels are not among the
// record fields below either.
bool TheoryDistOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const TheoryDistOptions*>(&other);
    return o && estimation == o->estimation && SameNumber(param1, o->param1) && SameNumber(param2, o->param2) &&
           SameNumber(param3, o->param3) && distribution == o->distribution && fill == o->fill;
}

int TheoryDistOptions::CheckAndReset(bool quiet) {
    TheoryDistTransfer t;
    return CheckThroughTransfer(*this, t, quiet);
}

// The order and widths of these fields are the record layout. ReadFields must take them in the
// same sequence, since nothing in the bytes marks where a field starts.
void TheoryDistOptions::WriteFields(RecordBytes& b) const {
    b.Byte(distribution);
    b.Double(param1);
    b.Double(param2);
    b.Double(param3);
    b.Byte(fill);
    b.Double(estimation.convergence);
    b.Int(static_cast<uint32_t>(estimation.maxIterations));
    b.Byte(estimation.useBHHH);
    b.Byte(estimation.userStartValues);
    b.Byte(estimation.showSettings);
}

void TheoryDistOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    distribution = r.Byte();
    param1 = r.Double();
    param2 = r.Double();
    param3 = r.Double();
    fill = r.Byte();
    estimation.convergence = r.Double();
    estimation.maxIterations = r.Int();
    estimation.useBHHH = r.Byte();
    estimation.userStartValues = r.Byte();
    estimation.showSettings = r.Byte();
    // An unknown code falls back to 0, the normal distribution, so it cannot index past the name
    // and keyword tables. The test can wait until the end because the code does not affect how the
    // other fields are read.
    if (distribution >= kTheoryDistributionCount) distribution = 0;
}

// ---- kernel densities -------------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> KernelDistOptions::Clone() const {
    return std::make_unique<KernelDistOptions>(*this);
}

void KernelDistOptions::SetFromOptionText(const vstring* words) {
    // The matrix mode is not part of the option text, so it is switched off explicitly.
    // SetMatrixMode therefore has to be called after parsing: this method also overwrites the
    // kernel values and the fill it sets.
    matrixMode = 0;
    KernelDistTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

void KernelDistOptions::SetMatrixMode() {
    matrixMode = 1;
    kernelValues.endAdjustment = NA;
    fill = 1;
}

// A density is drawn either as lines or as filled areas, so one of GetLineCount and GetAreaCount
// is 0. With bracketed set and no fill there are 3 lines and 0 areas; the flag 0x200000 brings the
// 3 down to 1.
int KernelDistOptions::GetLineCount(uint32_t flags) const {
    if (fill) return 0;
    return kernelValues.bracketed && !(flags & 0x200000) ? 3 : 1;
}

int KernelDistOptions::GetAreaCount(uint32_t flags) const {
    if (!fill) return 0;
    return kernelValues.bracketed && !(flags & 0x200000) ? 3 : 1;
}

// The transfer has no place for matrixMode, so a trip through it, as in CheckAndReset, leaves that
// member as it was.
void KernelDistOptions::ToTransfer(KernelDistTransfer& t) const {
    kernelValues.ToSpec(t.kernel);
    t.fill = fill;
    t.legend.choice = legendLabels;
}

void KernelDistOptions::FromTransfer(const KernelDistTransfer& t) {
    if (ErrorPending()) return;
    kernelValues.FromSpec(t.kernel);
    fill = static_cast<uint8_t>(t.fill);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string KernelDistOptions::ToOptionText() const {
    KernelDistTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void KernelDistOptions::AppendSummary(std::vector<std::string>& lines) const {
    KernelDistTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

bool KernelDistOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const KernelDistOptions*>(&other);
    return o && matrixMode == o->matrixMode && kernelValues.Equals(o->kernelValues) && fill == o->fill;
}

int KernelDistOptions::CheckAndReset(bool quiet) {
    KernelDistTransfer t;
    return CheckThroughTransfer(*this, t, quiet);
}

namespace {

// Both the kernel density and the kernel regression records embed this block, so a change of order
// or width here alters the two formats together and must be matched in ReadKernelValues.
void WriteKernelValues(RecordBytes& b, const KernelValues& k) {
    b.Byte(static_cast<uint8_t>(k.kernel));
    b.Double(k.bandwidth);
    b.Int(static_cast<uint32_t>(k.gridPoints));
    b.Byte(static_cast<uint8_t>(k.linearBinning));
    b.Byte(static_cast<uint8_t>(k.userBandwidth));
    b.Byte(static_cast<uint8_t>(k.bracketed));
    b.Double(k.endAdjustment);
}

void ReadKernelValues(LayerFieldReader& r, KernelValues& k) {
    k.kernel = r.Byte();
    // The reader has already moved past the byte, so replacing an unknown kernel by 0 does not
    // disturb the fields that follow.
    if (k.kernel >= kKernelCount) k.kernel = 0;
    k.bandwidth = r.Double();
    k.gridPoints = r.Int();
    k.linearBinning = r.Byte();
    k.userBandwidth = r.Byte();
    // Only the lowest bit counts: a stored 3 reads as 1 and a stored 2 as 0.
    k.bracketed = r.Byte() & 1;
    k.endAdjustment = r.Double();
}

}  // namespace

void KernelDistOptions::WriteFields(RecordBytes& b) const {
    b.Byte(matrixMode);
    b.Byte(fill);
    WriteKernelValues(b, kernelValues);
}

void KernelDistOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    matrixMode = r.Byte();
    fill = r.Byte();
    ReadKernelValues(r, kernelValues);
}

// The kernel fit's record shares the kernel block.
void KernelRegOptions::WriteFields(RecordBytes& b) const {
    b.Byte(regressionDegree);
    WriteKernelValues(b, kernelValues);
}

void KernelRegOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    regressionDegree = r.Byte();
    ReadKernelValues(r, kernelValues);
}

// ---- histograms -------------------------------------------------------------------------

HistogramOptions::HistogramOptions(int type, const vstring* words) : userBinWidth(NA) {
    // A type outside 0 to 3 raises the internal error and goes on as a plain histogram, so the
    // object is still usable. With that error pending, option text given along with it is parsed
    // but not copied.
    if (type < 0 || type > 3) {
        SetError(kErrorInternal);
        type = 0;
    }
    histogramType = static_cast<uint8_t>(type);
    // Plain histograms are filled by default and the three other types are not.
    // HistogramTransfer's constructor applies the same rule, and its ToOptionText relies on it to
    // decide whether fill or nofill must be printed.
    fill = type == 0 ? 1 : 0;
    if (words) SetFromOptionText(words);
}

std::string HistogramOptions::GetName(int shortName) const {
    static const char* const shortNames[] = {"Histogram", "Hist. Polygon", "Hist. Edge Polygon", "ASH"};
    const int type = histogramType < 4 ? histogramType : 0;
    // The short form is given for shortName equal to 1 and for no other value; another nonzero
    // argument yields the long name.
    return shortName == 1 ? shortNames[type] : HistogramTransfer::TypeName(type);
}

std::unique_ptr<StatGraphLayerOptions> HistogramOptions::Clone() const {
    return std::make_unique<HistogramOptions>(*this);
}

void HistogramOptions::SetFromOptionText(const vstring* words) {
    // The transfer has to know the type before it parses, because the type sets its default fill
    // and decides whether nshifts is accepted.
    HistogramTransfer t(histogramType);
    t.Parse(words);
    FromTransfer(t);
}

// Option text cannot select this state: the parser sets width rules 1 to 5 and leaves the two
// modes alone. Rule 6 lies outside the tables of names and keywords. Call this after
// SetFromOptionText, which overwrites all three members.
void HistogramOptions::SetMatrixMode() {
    axisLabelMode = 2;
    anchorMode = 2;
    binWidthRule = 6;
}

void HistogramOptions::ToTransfer(HistogramTransfer& t) const {
    t.type = histogramType;
    t.scale = scale;
    t.axisLabelMode = axisLabelMode;
    t.anchorMode = anchorMode;
    t.binWidthRule = binWidthRule;
    // A missing anchor is not formatted; the transfer then keeps the anchor text it was
    // constructed with. The user width below is treated alike, and is passed on only under rule 5.
    if (!IsMissing(anchor)) t.anchor = FormatOptionNumber(anchor);
    if (binWidthRule == 5 && !IsMissing(userBinWidth)) t.userBinWidth = FormatOptionNumber(userBinWidth);
    t.shifts = DecimalOptionText(shifts);
    t.rightClosed = rightClosed;
    t.fill = fill;
    t.legend.choice = legendLabels;
}

void HistogramOptions::FromTransfer(const HistogramTransfer& t) {
    if (ErrorPending()) return;
    histogramType = static_cast<uint8_t>(t.type);
    scale = static_cast<uint8_t>(t.scale);
    axisLabelMode = static_cast<uint8_t>(t.axisLabelMode);
    anchorMode = static_cast<uint8_t>(t.anchorMode);
    binWidthRule = static_cast<uint8_t>(t.binWidthRule);
    // The anchor counts only in mode 1 and the width only under rule 5. Otherwise they are set to
    // NA, so that a left-over number cannot make two equal layers compare as different.
    anchor = anchorMode == 1 ? EvaluateOptionNumber(t.anchor) : NA;
    userBinWidth = binWidthRule == 5 ? EvaluateOptionNumber(t.userBinWidth) : NA;
    // The byte holds 1 to 255; the check refuses other counts first.
    const int n = EvaluateOptionInteger(t.shifts);
    // Option text gets here from the parser without passing the check, so the range is tested
    // again. For nshifts=300 the cast alone would store 300 - 256 = 44; instead the layer gets 25.
    shifts = static_cast<uint8_t>(n >= 1 && n <= 255 ? n : 25);
    rightClosed = static_cast<uint8_t>(t.rightClosed);
    fill = static_cast<uint8_t>(t.fill);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string HistogramOptions::ToOptionText() const {
    HistogramTransfer t(histogramType);
    ToTransfer(t);
    return t.ToOptionText();
}

void HistogramOptions::AppendSummary(std::vector<std::string>& lines) const {
    HistogramTransfer t(histogramType);
    ToTransfer(t);
    t.AppendSummary(lines);
}

bool HistogramOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const HistogramOptions*>(&other);
    return o && histogramType == o->histogramType && scale == o->scale && anchorMode == o->anchorMode &&
           binWidthRule == o->binWidthRule && SameNumber(anchor, o->anchor) &&
           SameNumber(userBinWidth, o->userBinWidth) && fill == o->fill;
}

int HistogramOptions::CheckAndReset(bool quiet) {
    HistogramTransfer t(histogramType);
    return CheckThroughTransfer(*this, t, quiet);
}

// The width comes before the anchor in the record.
void HistogramOptions::WriteFields(RecordBytes& b) const {
    b.Byte(histogramType);
    b.Byte(scale);
    b.Byte(axisLabelMode);
    b.Byte(anchorMode);
    b.Byte(binWidthRule);
    b.Double(userBinWidth);
    b.Double(anchor);
    b.Byte(shifts);
    b.Byte(rightClosed);
    b.Byte(fill);
}

void HistogramOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    histogramType = r.Byte();
    // An unknown type becomes 0 before anything uses it to choose a name or build a transfer.
    if (histogramType > 3) histogramType = 0;
    scale = r.Byte();
    axisLabelMode = r.Byte();
    anchorMode = r.Byte();
    binWidthRule = r.Byte();
    userBinWidth = r.Double();
    anchor = r.Double();
    shifts = r.Byte();
    rightClosed = r.Byte();
    fill = r.Byte();
}

// ---- empirical distribution functions ---------------------------------------------------

EmpiricalDistOptions::EmpiricalDistOptions(int subKind, const vstring* words) {
    // The four functions share this class and are told apart by sub-kinds 6 to 9, stored as
    // function 0 to 3: sub-kind 8 gives function 2, the log survivor. Another sub-kind raises the
    // internal error and becomes the CDF.
    if (subKind < 6 || subKind > 9) {
        SetError(kErrorInternal);
        subKind = 6;
    }
    function = static_cast<uint8_t>(subKind - 6);
    if (words) SetFromOptionText(words);
}

std::string EmpiricalDistOptions::GetName(int shortName) const {
    static const char* const names[] = {"CDF", "Survivor", "Log-Survivor", "Quantiles"};
    const std::string name = names[function < 4 ? function : 0];
    return shortName ? name : "Empirical " + name;
}

std::unique_ptr<StatGraphLayerOptions> EmpiricalDistOptions::Clone() const {
    return std::make_unique<EmpiricalDistOptions>(*this);
}

void EmpiricalDistOptions::SetFromOptionText(const vstring* words) {
    EmpiricalDistTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

// The comparison object is built with this layer's own sub-kind. Equals also compares the
// function, so a survivor layer with untouched settings would not count as default against a plain
// CDF layer.
int EmpiricalDistOptions::IsDefault() const { return Equals(EmpiricalDistOptions(GetSubKind())); }

// The function is not passed on, because neither the option text nor the transfer selects it; it
// stays as the constructor or the record set it.
void EmpiricalDistOptions::ToTransfer(EmpiricalDistTransfer& t) const {
    t.quantileMethod.choice = quantileMethod;
    t.confidenceIntervals = confidenceIntervals;
    t.confidenceLevel = FormatOptionNumber(ciLevel);
    t.filled = filled;
    t.legend.choice = legendLabels;
}

void EmpiricalDistOptions::FromTransfer(const EmpiricalDistTransfer& t) {
    if (ErrorPending()) return;
    quantileMethod = static_cast<uint8_t>(t.quantileMethod.choice);
    confidenceIntervals = static_cast<uint8_t>(t.confidenceIntervals);
    ciLevel = EvaluateOptionNumber(t.confidenceLevel);
    filled = static_cast<uint8_t>(t.filled);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

int EmpiricalDistOptions::Validate(int quiet) {
    // Only the level is checked, and it must lie in [0, 1].
    if (!IsMissing(ciLevel) && ciLevel >= 0 && ciLevel <= 1) return 1;
    // A quiet check leaves an error for the caller, unless one is already pending, while the other
    // kind clears the error and shows the message in the status text. A missing level also returns
    // 0, but raises no error in quiet mode.
    if (!IsMissing(ciLevel) && quiet && !ErrorPending()) SetError(kErrorProbabilityRange);
    if (!quiet) {
        ClearError();
        const std::string text = "Invalid probability value (p=" + FormatOptionNumber4(ciLevel) + ") specified";
        ShowStatusText(text.c_str());
    }
    return 0;
}

// In the base class Validate calls CheckAndReset; here the call runs the other way. This ends only
// because the class overrides Validate too: remove that override and the two would call each other
// without end. Unlike the other layers, a failure here changes no option.
int EmpiricalDistOptions::CheckAndReset(bool quiet) { return Validate(quiet); }

std::string EmpiricalDistOptions::ToOptionText() const {
    EmpiricalDistTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void EmpiricalDistOptions::AppendSummary(std::vector<std::string>& lines) const {
    EmpiricalDistTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

bool EmpiricalDistOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const EmpiricalDistOptions*>(&other);
    return o && function == o->function && quantileMethod == o->quantileMethod &&
           confidenceIntervals == o->confidenceIntervals && SameNumber(ciLevel, o->ciLevel) && filled == o->filled;
}

void EmpiricalDistOptions::WriteFields(RecordBytes& b) const {
    b.Byte(function);
    b.Byte(confidenceIntervals);
    b.Double(ciLevel);
    b.Byte(quantileMethod);
    b.Byte(filled);
}

void EmpiricalDistOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    function = r.Byte();
    // Function and quantile method are each brought back to 0 when out of range, as both select
    // from fixed lists: functions 0 to 3 and methods 0 to 5.
    if (function > 3) function = 0;
    confidenceIntervals = r.Byte();
    ciLevel = r.Double();
    quantileMethod = r.Byte();
    if (quantileMethod > 5) quantileMethod = 0;
    filled = r.Byte();
}

// ---- quantile-quantile layers -----------------------------------------------------------

bool QQGraphLayerOptions::Equals(const StatGraphLayerOptions& other) const {
    // The cast succeeds for every class derived from this base, so the sub-kinds are compared as
    // well; otherwise a theoretical and an empirical layer with the same method and line setting
    // would count as equal.
    const auto* o = dynamic_cast<const QQGraphLayerOptions*>(&other);
    return o && o->GetSubKind() == GetSubKind() && quantileMethod == o->quantileMethod && showLine == o->showLine;
}

void QQGraphLayerOptions::WriteFields(RecordBytes& b) const {
    b.Byte(showLine);
    b.Byte(quantileMethod);
}

void QQGraphLayerOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    showLine = r.Byte();
    quantileMethod = r.Byte();
    if (quantileMethod > 5) quantileMethod = 0;
}

void QQGraphLayerOptions::AppendSummary(std::vector<std::string>& lines) const {
    QuantileBaseTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

// Holds the settings both quantile-quantile layers share. QuantileTheoryOptions calls this for its
// base part and then adds the reference distribution.
void QQGraphLayerOptions::ToTransfer(QuantileBaseTransfer& t) const {
    t.quantileMethod.choice = quantileMethod;
    t.fitLine = showLine;
    t.legend.choice = legendLabels;
}

void QQGraphLayerOptions::FromTransfer(const QuantileBaseTransfer& t) {
    if (ErrorPending()) return;
    quantileMethod = static_cast<uint8_t>(t.quantileMethod.choice);
    showLine = static_cast<uint8_t>(t.fitLine);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::unique_ptr<StatGraphLayerOptions> QuantileTheoryOptions::Clone() const {
    return std::make_unique<QuantileTheoryOptions>(*this);
}

void QuantileTheoryOptions::SetFromOptionText(const vstring* words) {
    QuantileTheoryTransfer t(words);
    // The reset also clears the reference distribution, and it takes effect even when a pending
    // error makes FromTransfer return early.
    if (!words) *this = QuantileTheoryOptions();
    FromTransfer(t);
}

void QuantileTheoryOptions::ToTransfer(QuantileTheoryTransfer& t) const {
    // The qualified name matters: the method declared in this class hides the base one, so an
    // unqualified call would call itself without end. The same goes for FromTransfer.
    QQGraphLayerOptions::ToTransfer(t);
    referenceDist.ToTransfer(t.reference);
}

void QuantileTheoryOptions::FromTransfer(const QuantileTheoryTransfer& t) {
    if (ErrorPending()) return;
    QQGraphLayerOptions::FromTransfer(t);
    referenceDist.FromTransfer(t.reference);
}

std::string QuantileTheoryOptions::ToOptionText() const {
    QuantileTheoryTransfer t;
    ToTransfer(t);
    t.reference.legend.choice = legendLabels;
    return t.ToOptionText();
}

int QuantileTheoryOptions::CheckAndReset(bool quiet) {
    QuantileTheoryTransfer t;
    ToTransfer(t);
    if (t.Check(quiet)) return 1;
    SavedError saved;
    // After a failed check only the reference distribution is reloaded; the quantile method, the
    // line setting and the legend labels keep their values. This is why CheckThroughTransfer is
    // not used here.
    referenceDist.FromTransfer(t.reference);
    return 0;
}

std::unique_ptr<StatGraphLayerOptions> QuantileEmpiricalOptions::Clone() const {
    return std::make_unique<QuantileEmpiricalOptions>(*this);
}

void QuantileEmpiricalOptions::SetFromOptionText(const vstring* words) {
    QuantileBaseTransfer t(words);
    FromTransfer(t);
}

std::string QuantileEmpiricalOptions::ToOptionText() const {
    QuantileBaseTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

// ---- LayerFieldReader -------------------------------------------------------------------

bool LayerFieldReader::Take(size_t n) {
    // Once a read fails, its error stays pending and each later read returns 0 without moving on.
    // ReadFields methods can therefore read straight through without testing every field, but
    // their caller must look at the error before using the values.
    if (ErrorPending()) return false;
    // Comparing with the bytes left, rather than adding n to the offset, avoids an overflow. The
    // offset moves only after a successful Take, so it does not pass the size.
    if (size_ - offset_ < n) {
        SetError(kErrorFileRead);
        return false;
    }
    return true;
}

uint8_t LayerFieldReader::Byte() {
    if (!Take(1)) return 0;
    return data_[offset_++];
}

int32_t LayerFieldReader::Int() {
    if (!Take(4)) return 0;
    uint32_t v = 0;
    // The lowest byte comes first, whatever the byte order of the machine: 01 02 00 00 gives 1 + 2
    // * 256 = 513. The unsigned type keeps the shift into the top bit well defined.
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(data_[offset_ + k]) << (8 * k);
    offset_ += 4;
    return static_cast<int32_t>(v);
}

double LayerFieldReader::Double() {
    if (!Take(8)) return 0;
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(data_[offset_ + k]) << (8 * k);
    offset_ += 8;
    double d;
    // Copying the bytes reinterprets the 64 bits as a double without breaking the aliasing rules.
    // Six zero bytes followed by F0 3F give the pattern 3FF0000000000000, which is 1.0.
    std::memcpy(&d, &v, sizeof d);
    return d;
}
