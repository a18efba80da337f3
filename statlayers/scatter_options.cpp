// Options of scatter-plot fits: conversions to and from their transfer
// records, equality, copies, checks and record fields.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/na_operators.h"
#include "graph/record_bytes.h"
#include "statlayers/layer_options.h"
#include "statlayers/layer_records.h"
#include "matrix/dense/dense_views.h"
#include "stats/binning/value_list.h"

using graph_records::RecordBytes;

namespace {

// Two missing values count as equal, so options with a parameter that is not set still match their
// copies.
bool SameNumber(double a, double b) { return IsEqualTreatingNA(a, b) != 0; }

// Returns 1 and leaves the options untouched when the check passes. After a failure the options
// are read back from the transfer as the check left it, and the result is 0.
template <typename Options, typename Transfer>
int CheckThroughTransfer(Options& options, Transfer& transfer, bool quiet) {
    options.ToTransfer(transfer);
    if (transfer.Check(quiet)) return 1;
    // A quiet check can leave an error pending, and the FromTransfer methods do nothing while one
    // is. The saved error has to be in place before the read below and lasts to the end of the
    // function.
    SavedError saved;
    options.FromTransfer(transfer);
    return 0;
}

// A bare cast would wrap: 256 would become 0. Here 300 gives 255 and -1 gives 0.
uint8_t ClampByte(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 255)); }

}  // namespace

// ---- transformations --------------------------------------------------------------------

TransformSpec::TransformSpec() : param(NA) {}

bool TransformSpec::operator==(const TransformSpec& o) const {
    // Kinds below 3 have no parameter, so a value left in param does not make two log transforms
    // differ.
    return kind == o.kind && (kind < 3 || SameNumber(param, o.param));
}

void TransformSpec::FromTransfer(const TransformTransfer& t) {
    kind = static_cast<uint8_t>(t.kind);
    // Only the text that belongs to the kind is evaluated. A power or Box-Cox text that gives no
    // number leaves NA, while a degree text that does not evaluate gives 0.
    switch (kind) {
    case 3: param = EvaluateOptionNumber(t.power); break;
    case 4: param = EvaluateOptionNumber(t.boxCox); break;
    case 5: param = EvaluateOptionInteger(t.degree); break;
    default: param = NA; break;
    }
}

// Fills the text of the present kind alone; the other texts keep what the transfer already holds.
void TransformSpec::ToTransfer(TransformTransfer& t) const {
    t.kind = kind;
    if (kind == 3) t.power = FormatOptionNumber(param);
    if (kind == 4) t.boxCox = FormatOptionNumber(param);
    if (kind == 5) {
        // A degree read from a record may be any number: one past the
        // integers prints as a number, and the check refuses it.
        const double degree = std::floor(param);
        // A missing degree shows as "2". A stored 3.7 is floored first and prints as "3".
        if (IsMissing(param)) t.degree = "2";
        else if (std::fabs(degree) < 1e15) t.degree = DecimalOptionText(static_cast<long long>(degree));
        else t.degree = FormatOptionNumber(degree);
    }
}

// ---- regression lines -------------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> GlobalRegOptions::Clone() const {
    return std::make_unique<GlobalRegOptions>(*this);
}

// The words are parsed into a fresh transfer, so settings that the words do not name do not carry
// over from these options.
void GlobalRegOptions::SetFromOptionText(const vstring* words) {
    GlobalRegTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

void GlobalRegOptions::ToTransfer(GlobalRegTransfer& t) const {
    yTransform.ToTransfer(t.y);
    xTransform.ToTransfer(t.x);
    // The transfer keeps the on/off choice and the count apart, while the options hold one number
    // with 0 for off. The "4" is the count offered when robustness is switched on; FromTransfer
    // ignores it while robustness is 0.
    if (robustIterations != 0) {
        t.robustness = 1;
        t.robustIterations = DecimalOptionText(robustIterations);
    } else {
        t.robustness = 0;
        t.robustIterations = "4";
    }
    t.legend.choice = legendLabels;
}

void GlobalRegOptions::FromTransfer(const GlobalRegTransfer& t) {
    // With an error pending the options keep their old values, instead of being filled from texts
    // that would all evaluate to NA or 0.
    if (ErrorPending()) return;
    yTransform.FromTransfer(t.y);
    xTransform.FromTransfer(t.x);
    robustIterations = t.robustness ? EvaluateOptionInteger(t.robustIterations) : 0;
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string GlobalRegOptions::ToOptionText() const {
    GlobalRegTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void GlobalRegOptions::AppendSummary(std::vector<std::string>& lines) const {
    lines.push_back(std::string("Y transformation: ") + TransformTransfer::KindName(yTransform.kind));
    lines.push_back(std::string("X transformation: ") + TransformTransfer::KindName(xTransform.kind));
    if (robustIterations) lines.push_back("Robustness iterations: " + DecimalOptionText(robustIterations));
}

bool GlobalRegOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const GlobalRegOptions*>(&other);
    // A different options class makes the cast null and the result false. The legend choice takes
    // no part, so options that differ just in their labels are equal.
    return o && yTransform == o->yTransform && xTransform == o->xTransform && robustIterations == o->robustIterations;
}

int GlobalRegOptions::CheckAndReset(bool quiet) {
    GlobalRegTransfer t;
    return CheckThroughTransfer(*this, t, quiet);
}

// ReadFields takes the fields in this same order and with these widths; a change in one has to be
// made in the other. Both parameters are written whatever the kind is.
void GlobalRegOptions::WriteFields(RecordBytes& b) const {
    b.Int(static_cast<uint32_t>(robustIterations));
    b.Double(yTransform.param);
    b.Double(xTransform.param);
    b.Byte(yTransform.kind);
    b.Byte(xTransform.kind);
}

void GlobalRegOptions::ReadFields(LayerFieldReader& r) {
    if (ErrorPending()) return;
    robustIterations = r.Int();
    yTransform.param = r.Double();
    xTransform.param = r.Double();
    yTransform.kind = r.Byte();
    xTransform.kind = r.Byte();
    // The y side accepts kinds up to 4 and the x side up to 5, since a polynomial applies to x
    // alone. An unknown kind becomes 0, and its parameter is then ignored by the comparison.
    if (yTransform.kind > 4) yTransform.kind = 0;
    if (xTransform.kind > 5) xTransform.kind = 0;
}

// ---- kernel fits ------------------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> KernelRegOptions::Clone() const {
    return std::make_unique<KernelRegOptions>(*this);
}

void KernelRegOptions::SetFromOptionText(const vstring* words) {
    KernelRegTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

void KernelRegOptions::ToTransfer(KernelRegTransfer& t) const {
    kernelValues.ToSpec(t.kernel);
    // Degrees 0 and 1 are methods of their own; higher ones share method 2 and carry the number as
    // text. Degree 3 becomes method 2 with "3", and FromTransfer turns it back.
    if (regressionDegree <= 1) {
        t.method = regressionDegree;
        t.degree = "2";
    } else {
        t.method = 2;
        t.degree = DecimalOptionText(regressionDegree);
    }
    t.legend.choice = legendLabels;
}

void KernelRegOptions::FromTransfer(const KernelRegTransfer& t) {
    if (ErrorPending()) return;
    kernelValues.FromSpec(t.kernel);
    // The typed degree counts only for method 2. It is held to a byte, so 300 is stored as 255
    // instead of wrapping to 44.
    regressionDegree = t.method == 2 ? ClampByte(EvaluateOptionInteger(t.degree)) : static_cast<uint8_t>(t.method);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string KernelRegOptions::ToOptionText() const {
    KernelRegTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void KernelRegOptions::AppendSummary(std::vector<std::string>& lines) const {
    KernelRegTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

bool KernelRegOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const KernelRegOptions*>(&other);
    return o && kernelValues.Equals(o->kernelValues);
}

int KernelRegOptions::CheckAndReset(bool quiet) {
    KernelRegTransfer t;
    return CheckThroughTransfer(*this, t, quiet);
}

// ---- nearest-neighbour fits ---------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> LocalRegOptions::Clone() const {
    return std::make_unique<LocalRegOptions>(*this);
}

void LocalRegOptions::SetFromOptionText(const vstring* words) {
    LocalRegTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

void LocalRegOptions::ToTransfer(LocalRegTransfer& t) const {
    t.bandwidth = FormatOptionNumber(bandwidth);
    t.degree = DecimalOptionText(degree);
    // Without subsampling the stored count is 0, so the transfer gets "100" as the count to offer.
    t.evalPoints = subsample ? DecimalOptionText(evalPoints) : std::string("100");
    t.subsampling = subsample;
    t.bracketed = bracketed;
    t.symmetric = symmetric;
    t.localWeighting = localWeighting;
    if (robustIterations != 0) {
        t.robustness = 1;
        t.robustIterations = DecimalOptionText(robustIterations);
    } else {
        t.robustness = 0;
        t.robustIterations = "4";
    }
    t.legend.choice = legendLabels;
}

void LocalRegOptions::FromTransfer(const LocalRegTransfer& t) {
    if (ErrorPending()) return;
    // Text that gives no number leaves the bandwidth NA, which ToTransfer then prints as "NA".
    bandwidth = EvaluateOptionNumber(t.bandwidth);
    degree = ClampByte(EvaluateOptionInteger(t.degree));
    // The count is dropped when subsampling is off. Equals compares evalPoints in any case, so a
    // left-over count would make two equal fits differ.
    evalPoints = t.subsampling == 1 ? EvaluateOptionInteger(t.evalPoints) : 0;
    subsample = static_cast<uint8_t>(t.subsampling);
    bracketed = static_cast<uint8_t>(t.bracketed);
    symmetric = static_cast<uint8_t>(t.symmetric);
    localWeighting = static_cast<uint8_t>(t.localWeighting);
    // A count typed while robustness is off is not evaluated; 0 is how the options say off.
    robustIterations = t.robustness ? EvaluateOptionInteger(t.robustIterations) : 0;
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string LocalRegOptions::ToOptionText() const {
    LocalRegTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

void LocalRegOptions::AppendSummary(std::vector<std::string>& lines) const {
    LocalRegTransfer t;
    ToTransfer(t);
    t.AppendSummary(lines);
}

bool LocalRegOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const LocalRegOptions*>(&other);
    // SameNumber lets two NA bandwidths match; the other fields are integers and compare directly.
    // The legend choice is left out, as in GlobalRegOptions.
    return o && SameNumber(bandwidth, o->bandwidth) && degree == o->degree && subsample == o->subsample &&
           evalPoints == o->evalPoints && bracketed == o->bracketed && symmetric == o->symmetric &&
           localWeighting == o->localWeighting && robustIterations == o->robustIterations;
}

int LocalRegOptions::CheckAndReset(bool quiet) {
    LocalRegTransfer t;
    return CheckThroughTransfer(*this, t, quiet);
}

// The order and widths are the record's layout, with bytes and integers mixed, and ReadFields
// mirrors it line by line. Moving one field here alone would shift all fields after it.
void LocalRegOptions::WriteFields(RecordBytes& b) const {
    b.Double(bandwidth);
    b.Byte(degree);
    b.Byte(subsample);
    b.Int(static_cast<uint32_t>(evalPoints));
    b.Byte(bracketed);
    b.Byte(symmetric);
    b.Byte(localWeighting);
    b.Int(static_cast<uint32_t>(robustIterations));
}

void LocalRegOptions::ReadFields(LayerFieldReader& r) {
    // A pending error leaves all fields as they were and takes nothing from the reader.
    if (ErrorPending()) return;
    bandwidth = r.Double();
    degree = r.Byte();
    subsample = r.Byte();
    evalPoints = r.Int();
    bracketed = r.Byte();
    symmetric = r.Byte();
    localWeighting = r.Byte();
    robustIterations = r.Int();
}

// ---- orthogonal regression ----------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> OrthRegOptions::Clone() const {
    return std::make_unique<OrthRegOptions>(*this);
}

// The legend choice is the one setting read from the words, so no transfer record is needed.
void OrthRegOptions::SetFromOptionText(const vstring* words) {
    LegendLabelSpec legend;
    legend.Construct(words);
    legendLabels = static_cast<uint8_t>(legend.choice);
}

std::string OrthRegOptions::ToOptionText() const {
    LegendLabelSpec legend;
    legend.choice = legendLabels;
    return legend.ToOptionText();
}

// ---- confidence ellipses ------------------------------------------------------------------

std::unique_ptr<StatGraphLayerOptions> ScatCellipseOptions::Clone() const {
    // The copy starts from defaults and is filled field by field, so a field added to the class
    // has to be added here as well.
    auto copy = std::make_unique<ScatCellipseOptions>();
    copy->sizes.resize(sizes.size());
    std::copy(sizes.begin(), sizes.end(), copy->sizes.begin());
    copy->individualIntervals = individualIntervals;
    copy->chiSquare = chiSquare;
    copy->legendLabels = legendLabels;
    return copy;
}

void ScatCellipseOptions::SetFromOptionText(const vstring* words) {
    EllipseTransfer t;
    t.Parse(words);
    FromTransfer(t);
}

void ScatCellipseOptions::ToTransfer(EllipseTransfer& t) const {
    std::string text;
    for (double size : sizes) {
        // A blank goes between sizes, which is the form that ReadPlainNumbers splits: {0.5, 0.95}
        // becomes "0.5 0.95" and reads back as the same list.
        if (!text.empty()) text.push_back(' ');
        text += FormatOptionNumber(size);
    }
    t.sizes = CutOptionText(text, kSizesTextLength);
    t.individualIntervals = individualIntervals;
    t.chiSquare = chiSquare;
    t.legend.choice = legendLabels;
}

void ScatCellipseOptions::FromTransfer(const EllipseTransfer& t) {
    if (ErrorPending()) return;
    // Plain numbers need no evaluation; names and expressions go through
    // the value lists of the page.
    std::vector<double> plain;
    // The emptiness test matters because blank text also reads as true; it then takes the other
    // branch.
    if (ReadPlainNumbers(t.sizes, &plain) && !plain.empty()) {
        // Sizes are kept ascending, so "0.95 0.5" is stored as {0.5, 0.95} and typing order does
        // not affect Equals.
        std::sort(plain.begin(), plain.end());
        sizes = plain;
    } else {
        RealVector values;
        const bool read = ParseValueList(values, t.sizes.c_str(), "confidence ellipse sizes", 1);
        if (!read || values.length == 0) {
            // A list that cannot be read is not reported here. The error is cleared and a single
            // NA is stored as the mark that CheckAndReset looks for.
            ClearError();
            sizes.assign(1, NA);
        } else {
            sizes.assign(static_cast<size_t>(values.length), NA);
            for (int k = 0; k < values.length; ++k) sizes[static_cast<size_t>(k)] = values[k];
        }
    }
    individualIntervals = static_cast<uint8_t>(t.individualIntervals);
    chiSquare = static_cast<uint8_t>(t.chiSquare);
    legendLabels = static_cast<uint8_t>(t.legend.choice);
}

std::string ScatCellipseOptions::ToOptionText() const {
    EllipseTransfer t;
    ToTransfer(t);
    return t.ToOptionText();
}

bool ScatCellipseOptions::Equals(const StatGraphLayerOptions& other) const {
    const auto* o = dynamic_cast<const ScatCellipseOptions*>(&other);
    // The size test comes first because the loop below indexes both lists by the same k. The
    // comparison goes by position, not as sets.
    if (!o || sizes.size() != o->sizes.size()) return false;
    for (size_t k = 0; k < sizes.size(); ++k)
        if (!SameNumber(sizes[k], o->sizes[k])) return false;
    return individualIntervals == o->individualIntervals && chiSquare == o->chiSquare;
}

// Like CheckThroughTransfer, but with a case of its own for sizes that could not be read. The
// result is 0 after a failed check even though the options have been reset.
int ScatCellipseOptions::CheckAndReset(bool quiet) {
    EllipseTransfer t;
    ToTransfer(t);
    if (t.Check(quiet)) return 1;
    SavedError saved;
    // Unreadable text leaves one NA, so looking at the first size is enough. It becomes 0.95 and
    // the other settings stay; reading the transfer back would bring the NA in again. In other
    // cases the options are taken from the transfer.
    if (!sizes.empty() && IsMissing(sizes[0])) sizes[0] = 0.95;
    else FromTransfer(t);
    return 0;
}

// The two flags go out in the order in which ReadFields takes them.
void ScatCellipseOptions::WriteFields(RecordBytes& b) const {
    b.Byte(individualIntervals);
    b.Byte(chiSquare);
}

void ScatCellipseOptions::ReadFields(LayerFieldReader& r) {
    // Keeps the present flags when an error is already pending.
    if (ErrorPending()) return;
    individualIntervals = r.Byte();
    chiSquare = r.Byte();
}
