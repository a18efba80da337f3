// The likelihood object's handler: the statements of its text (@LOGL,
// @BYOBS/@BYEQN, @TEMP, @DERIV, @DERIVSTEP), the estimation sample, the
// coefficients of its formulas, the objective, numeric and user-supplied
// derivatives by observation, and one estimation through the shared
// iterative optimiser.
#include <algorithm>
#include <numeric>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "data/lists/coef_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/arma/formula_arma_terms.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/logl_parallel.h"
#include "estimation/statespace/ss_specification.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/series_reads.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr double kWorst = -DBL_MAX;
const double kDefaultRelativeStep = std::sqrt(std::ldexp(1.0, -52));
constexpr double kDefaultMinimumStep = 1e-10;
constexpr double kStepFloor = 1e-9;
// Passes kept for repetition: the base point and the two last points
// tried are all the optimiser returns to.
constexpr size_t kKeptPasses = 3;

// A sample object as the expression layer reads samples.
class SampleView final : public ObservationSample {
public:
    explicit SampleView(const sample& of) : of_(of) {}
    int FirstIncluded() const override { return of_.first; }
    int LastIncluded() const override { return of_.last; }
    int GapCount() const override { return of_.gaps; }
    int IncludedCount() const override { return of_.included; }
    const unsigned char* Mask() const override { return of_.Mask(); }
    bool IsIncluded(int obs) const override { return of_.IsIncluded(obs); }
    void GetBounds(int section, int* first, int* last) const override { of_.GetBounds(section, first, last); }

private:
    const sample& of_;
};

// The statement lines of the text: keyword (argument group cut) and the
// words after it.
struct Statement {
    std::string keyword, argument;
    std::vector<std::string> words;
};

std::vector<Statement> Statements(const MLEobject& object) {
    std::vector<Statement> list;
    std::string text = object.Text() ? object.Text() : "";
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t quote = line.find('\'');
        if (quote != std::string::npos) line.resize(quote);
        std::vector<std::string> words = SplitSpecWords(UpperAscii(line));
        if (words.empty() || words[0].empty() || words[0][0] != '@') continue;
        Statement statement;
        statement.keyword = words[0];
        const size_t open = statement.keyword.find('(');
        if (open != std::string::npos && statement.keyword.back() == ')') {
            statement.argument = statement.keyword.substr(open + 1, statement.keyword.size() - open - 2);
            statement.keyword.resize(open);
        }
        statement.words.assign(words.begin() + 1, words.end());
        list.push_back(statement);
    }
    return list;
}

workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }

series* PageSeries(const std::string& name) {
    return dynamic_cast<series*>(FindPageObject(name.c_str(), kTypeSeries));
}

}  // namespace

MLEobjHandler::MLEobjHandler(MLEobject& owner) : object(owner) {
    if (ErrorPending()) return;
    if (!Page()) {
        SetError(kErrorNoWorkfile);
        return;
    }
    // The lines are assignments whose missing targets become new series of
    // the page: the likelihood series is usually made by its own line. A
    // first pass reads only the targets, so that a line may also read a
    // series that a later line makes.
    constexpr int kLineFlags = kCompileAssignment | kCompileNormalise | kCompileCreateFirstSeries;
    // A line's ARMA bracket (RES = Y - F + [AR(1)=C(3)]) turns the line's
    // value, its structural residual, into the innovation.
    object.Equations().SetArmaTermsMaker(&MakeResidualArmaTerms);
    ShowStatusText("Scanning specification");
    object.ParseAndCheck(kLineFlags | kCompileTargetOnly, nullptr);
    if (ErrorPending()) return;
    ShowStatusText(("Parsing " + std::to_string(object.Equations().Count()) + " equations").c_str());
    object.ParseAndCheck(kLineFlags, nullptr);
    if (ErrorPending()) return;
    ReadEvaluationStatements();
    object.ApplyEstimationOptions();
    PlanRepeatablePasses();
    PlanArmaPasses();
    PrepareSample();
    PrepareCoefficients();
    ReadDerivativeStatements();
}

MLEobjHandler::~MLEobjHandler() {
    parallel_.reset();
    // The temporary series go at the end of the computation; a pending
    // error outlives their removal.
    const int code = ErrorCode();
    const vstring subject = CurrentError().subject, detail = CurrentError().detail;
    ClearError();
    object.Equations().Clear();
    if (workfile* page = Page())
        for (const std::string& name : temporaries_) {
            if (PageSeries(name)) page->RemoveObject(name.c_str(), kTypeSeries, false);
            else ShowStatusText((name + " is not defined and cannot be deleted").c_str());
            ClearError();
        }
    if (code) SetErrorWithText(code, subject, detail);
}

void MLEobjHandler::ReportMessage(const std::string& text) {
    if (static_cast<int>(object.messages.size()) < MLEobject::kMaxMessages) object.messages.push_back(text);
}

void MLEobjHandler::ReadEvaluationStatements() {
    if (ErrorPending()) return;
    const std::vector<Statement> statements = Statements(object);
    object.loglSeriesName.clear();
    for (const Statement& s : statements)
        if (s.keyword == "@LOGL" && object.loglSeriesName.empty()) {
            if (s.words.empty()) break;
            object.loglSeriesName = s.words[0];
        }
    if (object.loglSeriesName.empty()) {
        SetError(kErrorNoLoglSeries);
        return;
    }
    likelihood = PageSeries(object.loglSeriesName);
    if (!likelihood) {
        SetErrorWithChars(kErrorNotDefined, object.loglSeriesName.c_str(), "");
        return;
    }
    int orders = 0;
    for (const Statement& s : statements) {
        if (s.keyword == "@BYEQN" || s.keyword == "@BYOBS") {
            if (++orders > 1) {
                SetErrorWithChars(kErrorSpecifiedMultipleTimes, "Evaluation order", "LOGL specification");
                return;
            }
            byEquation = s.keyword == "@BYEQN";
        } else if (s.keyword == "@TEMP") {
            if (s.words.empty()) {
                SetErrorWithChars(kErrorErrorIn, "", "@TEMP statement");
                return;
            }
            for (const std::string& name : s.words) {
                if (PageSeries(name)) temporaries_.push_back(name);
                else ShowStatusText((name + " is not a series and cannot be deleted").c_str());
            }
        }
    }
}

void MLEobjHandler::PrepareSample() {
    if (ErrorPending()) return;
    workfile* page = Page();
    std::string text = object.sampleText;
    if (text.empty() && page->pageSample) text = page->pageSample->GetText(false).c_str();
    sample_ = std::make_unique<sample>(page, text.c_str());
    if (ErrorPending()) return;
    rows.clear();
    const int count = page->ObservationCount();
    for (int t = 0; t < count; ++t)
        if (sample_->IsIncluded(t)) rows.push_back(t);
    contiguous_ = rows.empty() || static_cast<size_t>(rows.back() - rows.front()) + 1 == rows.size();
    object.Equations().SelectEvaluators(true);
    const bool evaluated = EvaluateFormulas();
    if (ErrorPending()) return;
    for (int t : rows)
        if (!evaluated || IsMissing(likelihood->Value(t))) {
            SetErrorWithChars(kErrorMissingLoglValues, "",
                              ("at observation " + std::string(sample_->FormatObsLabel(t).c_str())).c_str());
            return;
        }
}

void MLEobjHandler::PrepareCoefficients() {
    if (ErrorPending()) return;
    // The ARMA coefficients of a line follow its own.
    coefficients.reset(object.Equations().CollectCoefficients(armaTerms_ ? RPNEquationList::kArmaAfterEach : 0));
    if (ErrorPending()) return;
    if (!coefficients || coefficients->Count() == 0) {
        SetError(kErrorNoCoefficients);
        return;
    }
    k = coefficients->Count();
    object.coefficientNames.clear();
    parameters_.clear();
    for (int i = 0; i < k; ++i) {
        object.coefficientNames.push_back(UpperAscii(coefficients->GetMemberName(i).c_str()));
        parameters_.push_back(coefficients->ElementAt(i, 0));
    }
    derivativeSeries.assign(static_cast<size_t>(k), nullptr);
    derivativeNames.assign(static_cast<size_t>(k), std::string());
    relativeSteps.assign(static_cast<size_t>(k), kDefaultRelativeStep);
    minimumSteps.assign(static_cast<size_t>(k), kDefaultMinimumStep);
}

void MLEobjHandler::ReadDerivativeStatements() {
    if (ErrorPending() || object.Equations().Count() == 0) return;
    oneSided = false;
    std::vector<char> stepGiven(static_cast<size_t>(k), 0);
    auto find = [&](const std::string& name) {
        for (int i = 0; i < k; ++i)
            if (object.coefficientNames[static_cast<size_t>(i)] == name) return i;
        return -1;
    };
    for (const Statement& s : Statements(object)) {
        const std::string statement = s.keyword + " statement";
        if (s.keyword == "@DERIV") {
            if (s.words.empty()) {
                SetErrorWithChars(kErrorErrorIn, "", statement.c_str());
                return;
            }
            for (size_t w = 0; w < s.words.size(); w += 2) {
                const std::string& name = s.words[w];
                const int i = find(name);
                if (i < 0) {
                    SetErrorWithChars(kErrorErrorIn, "", (statement + ": " + name + " is an invalid coefficient").c_str());
                    return;
                }
                if (derivativeSeries[static_cast<size_t>(i)]) {
                    SetErrorWithChars(kErrorSpecifiedMultipleTimes, name.c_str(), statement.c_str());
                    return;
                }
                if (w + 1 >= s.words.size()) {
                    SetErrorWithChars(kErrorErrorIn, "", statement.c_str());
                    return;
                }
                series* values = PageSeries(s.words[w + 1]);
                if (!values) {
                    SetErrorWithChars(kErrorNotDefined, ("Error in " + statement + ": " + s.words[w + 1]).c_str(), "");
                    return;
                }
                derivativeSeries[static_cast<size_t>(i)] = values;
                derivativeNames[static_cast<size_t>(i)] = s.words[w + 1];
            }
        } else if (s.keyword == "@DERIVSTEP") {
            if (!s.argument.empty()) {
                const std::string argument = TrimSpecText(s.argument);
                if (argument == "1") oneSided = true;
                else if (argument == "2") oneSided = false;
                else {
                    SetErrorWithChars(kErrorErrorIn, "", statement.c_str());
                    return;
                }
            }
            for (size_t w = 0; w < s.words.size(); w += 3) {
                if (w + 2 >= s.words.size()) {
                    SetErrorWithChars(kErrorErrorIn, "", statement.c_str());
                    return;
                }
                const double relative = vstring(s.words[w + 1].c_str()).ParseNumber();
                const double minimum = vstring(s.words[w + 2].c_str()).ParseNumber();
                ClearError();
                if (IsMissing(relative) || IsMissing(minimum) || relative <= 0 || minimum <= 0) {
                    SetErrorWithChars(kErrorErrorIn, "", statement.c_str());
                    return;
                }
                const std::string& item = s.words[w];
                if (item == "@ALL") {
                    // Coefficients given their own step keep it, whatever
                    // the order of the items.
                    for (int i = 0; i < k; ++i)
                        if (!stepGiven[static_cast<size_t>(i)]) {
                            relativeSteps[static_cast<size_t>(i)] = relative;
                            minimumSteps[static_cast<size_t>(i)] = minimum;
                        }
                    continue;
                }
                const int i = find(item);
                if (i < 0) {
                    SetErrorWithChars(kErrorErrorIn, "", (statement + ": " + item + " is an invalid coefficient").c_str());
                    return;
                }
                if (stepGiven[static_cast<size_t>(i)]) {
                    SetErrorWithChars(kErrorSpecifiedMultipleTimes, item.c_str(), statement.c_str());
                    return;
                }
                relativeSteps[static_cast<size_t>(i)] = relative;
                minimumSteps[static_cast<size_t>(i)] = minimum;
                stepGiven[static_cast<size_t>(i)] = 1;
            }
        }
    }
}

void MLEobjHandler::PlanArmaPasses() {
    armaTerms_ = armaFromData_ = false;
    if (ErrorPending()) return;
    RPNEquationList& formulas = object.Equations();
    armaTerms_ = formulas.HasArmaTerms();
    if (!armaTerms_) return;
    // Lines whose ARMA terms read only series that no line writes have
    // their innovations computed together before each pass, which may
    // then go in either order; otherwise each such line's innovations
    // follow the lines before it, and the pass goes by equation.
    std::vector<const nobject*> targets;
    for (int i = 0; i < formulas.Count(); ++i)
        if (!formulas.At(i)->series.empty()) targets.push_back(formulas.At(i)->series[0].object);
    armaFromData_ = true;
    for (int i = 0; i < formulas.Count() && armaFromData_; ++i) {
        const RPNequation& formula = *formulas.At(i);
        if (!formula.arma) continue;
        const std::vector<SlotReadKind> reads = SeriesSlotReads(formula);
        for (size_t s = 0; s < reads.size() && armaFromData_; ++s)
            if (reads[s] != SlotReadKind::kNone &&
                std::find(targets.begin(), targets.end(), formula.series[s].object) != targets.end())
                armaFromData_ = false;
    }
    if (!armaFromData_ && !byEquation && !eitherOrder_)
        SetErrorWithChars(kErrorArmaNotAllowed, "",
                          "on a line that reads other lines' series in a likelihood evaluated by observation");
}

bool MLEobjHandler::EvaluateArmaPass() {
    shown_ = -1;
    SampleView view(*sample_);
    RPNEquationList& formulas = object.Equations();
    const int n = static_cast<int>(rows.size());
    if (armaFromData_) {
        formulas.ComputeArmaInnovations(&view, n);
        if (!ErrorPending())
            formulas.EvaluateSample(&view, byEquation || eitherOrder_ ||
                                               (formulas.Count() == 1 && formulas.At(0)->specialFunctions.empty()));
        return FinishPass();
    }
    for (int f = 0; f < formulas.Count() && !ErrorPending(); ++f) {
        if (EquationArmaTerms* terms = formulas.At(f)->arma.get()) terms->ComputeInnovations(&view, n);
        if (!ErrorPending()) formulas.EvaluateIntoSeries(f, &view);
    }
    return FinishPass();
}

void MLEobjHandler::PlanRepeatablePasses() {
    repeatable_ = eitherOrder_ = false;
    written_.clear();
    inputs_.clear();
    kept_.clear();
    shown_ = -1;
    if (ErrorPending()) return;
    RPNEquationList& formulas = object.Equations();
    const int count = formulas.Count();
    std::vector<nobject*> targets(static_cast<size_t>(count), nullptr);
    bool arma = false;
    for (int i = 0; i < count; ++i) {
        const RPNequation& formula = *formulas.At(i);
        if (formula.targetKind != kTargetNumericSeries || formula.series.empty() || formula.series[0].lag != 0 ||
            CodeIsVolatile(formula) || !formula.specialFunctions.empty() || !formula.windowOperands.empty() ||
            !formula.auxiliaries.empty())
            return;
        // The innovations of ARMA terms are computed over the whole sample
        // before the line: no pass repeats another (nor is a pass only of
        // the formulas a coefficient moves), though the order of
        // evaluation may still not matter.
        arma = arma || formula.arma;
        auto* target = dynamic_cast<nvMatrix*>(formula.series[0].object);
        if (!target) return;
        targets[static_cast<size_t>(i)] = target;
        if (std::find(written_.begin(), written_.end(), target) == written_.end()) written_.push_back(target);
    }
    // A formula before the given one that writes the series, or -1.
    auto writer = [&](const nobject* object, int before) {
        for (int j = 0; j < before; ++j)
            if (targets[static_cast<size_t>(j)] == object) return j;
        return -1;
    };
    bool eitherOrder = true;
    for (int i = 0; i < count; ++i) {
        const RPNequation& formula = *formulas.At(i);
        const std::vector<SlotReadKind> reads = SeriesSlotReads(formula);
        for (size_t s = 0; s < reads.size(); ++s) {
            if (reads[s] == SlotReadKind::kNone) continue;
            nobject* read = formula.series[s].object;
            const int lag = formula.series[s].lag;
            const bool written = std::find(targets.begin(), targets.end(), read) != targets.end();
            if (!written) {
                if (read && std::find(inputs_.begin(), inputs_.end(), read) == inputs_.end()) inputs_.push_back(read);
                continue;
            }
            if (reads[s] == SlotReadKind::kByReference) return;
            // By observation, a lag reads what this pass wrote at an earlier
            // observation (or what no pass writes, outside the sample), and
            // the current observation must have been written by an earlier
            // formula; a lead reads the previous pass. By equation, an
            // earlier formula has written every observation, and a formula
            // sees only its own earlier observations.
            const bool settled = byEquation ? writer(read, i) >= 0 || (targets[static_cast<size_t>(i)] == read && lag < 0)
                                            : lag < 0 || (lag == 0 && writer(read, i) >= 0);
            if (!settled) return;
            // Either order reads the same values when every formula that
            // writes the series comes before (at the observation or a lag)
            // or is this one (at a lag).
            int last = -1;
            for (int j = 0; j < count; ++j)
                if (targets[static_cast<size_t>(j)] == read) last = j;
            if (!((lag <= 0 && last < i) || (lag < 0 && last <= i))) eitherOrder = false;
        }
    }
    repeatable_ = count > 0 && !arma;
    eitherOrder_ = count > 0 && eitherOrder;
    loglWritten_ = std::find(written_.begin(), written_.end(), likelihood) != written_.end();
}

std::vector<double> MLEobjHandler::PassKey() const {
    std::vector<double> key;
    RPNEquationList& formulas = object.Equations();
    for (int i = 0; i < formulas.Count(); ++i) {
        const RPNequation& formula = *formulas.At(i);
        for (const double* value : formula.coefficientPointers) key.push_back(value ? *value : NA);
        for (size_t s = 0; s < formula.scalarValues.size(); ++s) key.push_back(formula.scalarValues[s]);
    }
    return key;
}

std::vector<ModificationStamp> MLEobjHandler::InputStamps() const {
    std::vector<ModificationStamp> stamps;
    for (const nobject* input : inputs_) stamps.push_back(input->GetModificationStamp());
    return stamps;
}

namespace {

// Bit patterns compared, so that a point is the same point only when every
// value is the same double.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameStamps(const std::vector<ModificationStamp>& a, const std::vector<ModificationStamp>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time || a[i].sequence != b[i].sequence) return false;
    return true;
}

}  // namespace

int MLEobjHandler::FindKeptPass() const {
    if (!repeatable_ || kept_.empty()) return -1;
    const std::vector<double> key = PassKey();
    const std::vector<ModificationStamp> stamps = InputStamps();
    for (size_t e = 0; e < kept_.size(); ++e)
        if (SameBits(kept_[e].key, key) && SameStamps(kept_[e].inputs, stamps)) return static_cast<int>(e);
    return -1;
}

double* MLEobjHandler::RowsInPlace(nvMatrix* target) const {
    double* data = target->Data();
    if (!data || rows.empty() || !contiguous_ || rows.back() >= target->GetLength()) return nullptr;
    return data + rows[0];
}

void MLEobjHandler::ShowKeptPass(int entry) {
    KeptPass& pass = kept_[static_cast<size_t>(entry)];
    pass.lastUse = ++useClock_;
    if (shown_ != entry) {
        const size_t n = rows.size();
        for (size_t w = 0; w < written_.size(); ++w) {
            double* data = written_[w]->Data();
            const int length = written_[w]->GetLength();
            const double* kept = pass.values.data() + w * n;
            if (double* together = RowsInPlace(written_[w])) {
                std::memcpy(together, kept, n * sizeof(double));
                continue;
            }
            for (size_t r = 0; r < n; ++r)
                if (data && rows[r] < length) data[rows[r]] = kept[r];
        }
        shown_ = entry;
    }
    // The series are stamped as a pass stamps them.
    for (nvMatrix* target : written_) target->MarkModified();
}

bool MLEobjHandler::RestoreKeptPass() {
    const int entry = FindKeptPass();
    if (entry < 0) return false;
    ShowKeptPass(entry);
    return true;
}

void MLEobjHandler::PlanMovedFormulas() {
    movedPlanned_ = true;
    moved_.clear();
    if (!repeatable_ || !(byEquation || eitherOrder_) || !likelihood) return;
    RPNEquationList& formulas = object.Equations();
    const int count = formulas.Count();
    std::vector<nobject*> targets(static_cast<size_t>(count));
    std::vector<std::vector<SlotReadKind>> reads(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        targets[static_cast<size_t>(f)] = formulas.At(f)->series[0].object;
        reads[static_cast<size_t>(f)] = SeriesSlotReads(*formulas.At(f));
    }
    auto readsTarget = [&](int reader, int writer) {
        const RPNequation& formula = *formulas.At(reader);
        for (size_t slot = 0; slot < formula.series.size(); ++slot)
            if (reads[static_cast<size_t>(reader)][slot] != SlotReadKind::kNone &&
                formula.series[slot].object == targets[static_cast<size_t>(writer)])
                return true;
        return false;
    };
    // Which coefficients each formula's values follow, directly or through
    // the series of the formulas before it.
    std::vector<std::vector<char>> moves(static_cast<size_t>(count), std::vector<char>(static_cast<size_t>(k), 0));
    std::vector<char> direct(static_cast<size_t>(k), 0);
    for (int f = 0; f < count; ++f) {
        std::vector<char>& row = moves[static_cast<size_t>(f)];
        for (const double* pointer : formulas.At(f)->coefficientPointers)
            for (int i = 0; i < k; ++i)
                if (pointer == parameters_[static_cast<size_t>(i)]) row[static_cast<size_t>(i)] = direct[static_cast<size_t>(i)] = 1;
        for (int g = 0; g < f; ++g)
            if (readsTarget(f, g))
                for (int i = 0; i < k; ++i) row[static_cast<size_t>(i)] |= moves[static_cast<size_t>(g)][static_cast<size_t>(i)];
    }
    // A coefficient that no formula reads where it is estimated means the
    // formulas read it some other way: every formula is evaluated.
    for (int i = 0; i < k; ++i)
        if (!direct[static_cast<size_t>(i)]) return;
    // Which formulas the likelihood series follows.
    std::vector<char> feeds(static_cast<size_t>(count), 0);
    for (int f = count - 1; f >= 0; --f) {
        bool used = targets[static_cast<size_t>(f)] == likelihood;
        for (int h = f + 1; h < count && !used; ++h) used = feeds[static_cast<size_t>(h)] && readsTarget(h, f);
        feeds[static_cast<size_t>(f)] = used ? 1 : 0;
    }
    moved_.assign(static_cast<size_t>(k), {});
    for (int i = 0; i < k; ++i)
        for (int f = 0; f < count; ++f)
            if (moves[static_cast<size_t>(f)][static_cast<size_t>(i)] && feeds[static_cast<size_t>(f)])
                moved_[static_cast<size_t>(i)].push_back(f);
}

bool MLEobjHandler::EvaluateSomeFormulas(const std::vector<int>& which) {
    if (ErrorPending()) return false;
    shown_ = -1;
    SampleView view(*sample_);
    RPNEquationList& formulas = object.Equations();
    for (int f : which) {
        if (ErrorPending()) break;
        formulas.EvaluateIntoSeries(f, &view);
    }
    return FinishPass();
}

MLEobjHandler::KeptPass& MLEobjHandler::KeepSlot() {
    size_t slot = kept_.size();
    if (slot >= kKeptPasses) {
        slot = 0;
        for (size_t e = 1; e < kept_.size(); ++e)
            if (kept_[e].lastUse < kept_[slot].lastUse) slot = e;
    } else {
        kept_.emplace_back();
    }
    KeptPass& pass = kept_[slot];
    pass.summed = false;
    pass.key = PassKey();
    pass.inputs = InputStamps();
    pass.lastUse = ++useClock_;
    pass.values.resize(written_.size() * rows.size());
    shown_ = static_cast<int>(slot);
    return pass;
}

void MLEobjHandler::KeepRows(double* values, size_t first, size_t last) const {
    const size_t n = rows.size();
    for (size_t w = 0; w < written_.size(); ++w) {
        const double* data = written_[w]->Data();
        const int length = written_[w]->GetLength();
        double* kept = values + w * n;
        if (const double* together = RowsInPlace(written_[w]); together && first < last) {
            std::memcpy(kept + first, together + first, (last - first) * sizeof(double));
            continue;
        }
        for (size_t r = first; r < last; ++r) kept[r] = data && rows[r] < length ? data[rows[r]] : NA;
    }
}

void MLEobjHandler::KeepPass() {
    if (!repeatable_) return;
    KeepRows(KeepSlot().values.data(), 0, rows.size());
}

bool MLEobjHandler::EvaluateFormulas(bool keep) {
    if (ErrorPending()) return false;
    if (RestoreKeptPass()) return true;
    shown_ = -1;
    if (armaTerms_) return EvaluateArmaPass();
    if (EvaluateOnThreads(keep)) return true;
    SampleView view(*sample_);
    // Formulas that read the same values in either order (one formula
    // among them) are evaluated by equation, whose loop has less to do
    // per observation; special functions are computed again only in the
    // loop by observation.
    RPNEquationList& formulas = object.Equations();
    const bool single = byEquation || eitherOrder_ ||
                        (formulas.Count() == 1 && formulas.At(0)->specialFunctions.empty());
    formulas.EvaluateSample(&view, single);
    const bool evaluated = FinishPass();
    if (evaluated && keep) KeepPass();
    return evaluated;
}

bool MLEobjHandler::FinishPass() {
    if (!ErrorPending()) return true;
    // An evaluation error stops the pass, so the series may hold values of
    // an earlier one past it: the evaluation has failed as a whole. The
    // first failure is kept for the message of a failed estimation.
    if (ErrorCode() == kErrorUserBreak) return false;
    if (failure_.empty()) failure_ = GetErrorMessage().c_str();
    ClearError();
    return false;
}

void MLEobjHandler::Contributions(std::vector<double>& out) const {
    out.resize(rows.size());
    const double* values = likelihood->Data();
    const int count = likelihood->Count();
    if (const double* together = RowsInPlace(likelihood)) {
        std::memcpy(out.data(), together, rows.size() * sizeof(double));
        return;
    }
    for (size_t t = 0; t < rows.size(); ++t) out[t] = values && rows[t] < count ? values[rows[t]] : NA;
}

double MLEobjHandler::EvaluateObjective() {
    if (ErrorPending()) return kWorst;
    failure_.clear();
    const bool evaluated = EvaluateFormulas();
    if (PumpMessages() == kErrorUserBreak || ErrorPending()) return kWorst;
    // A kept pass that the series show has been summed before, in the same
    // order.
    KeptPass* shown = evaluated && shown_ >= 0 && loglWritten_ ? &kept_[static_cast<size_t>(shown_)] : nullptr;
    if (shown && shown->summed) return shown->sum;
    double sum = 0.0;
    const double* values = likelihood->Data();
    const int count = likelihood->Count();
    // Rows that follow one another are summed without a test each; a
    // missing value among them is then looked for row by row, to name it.
    const double* together = evaluated ? RowsInPlace(likelihood) : nullptr;
    bool byRow = !together;
    for (size_t t = 0, n = byRow ? 0 : rows.size(); t < n; ++t) {
        const double value = together[t];
        byRow |= IsMissing(value);
        sum += value;
    }
    if (byRow) sum = 0.0;
    for (size_t r = 0; r < rows.size() && byRow; ++r) {
        const int t = rows[r];
        const double value = values && t < count ? values[t] : NA;
        if (!evaluated || IsMissing(value)) {
            if (firstFailure_.empty())
                firstFailure_ = "observation " + std::string(sample_->FormatObsLabel(t).c_str()) +
                                (failure_.empty() ? std::string(": the likelihood is NA") : ": " + failure_);
            return kWorst;
        }
        sum += value;
    }
    if (shown) {
        shown->sum = sum;
        shown->summed = true;
    }
    return sum;
}

namespace {

// Two doubles, for loops whose steps are alike for every observation.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

// The difference quotients of one step from the passes up and down (one
// sided: up against the base point); NA where the passes failed.
void DifferenceQuotients(bool evaluated, bool oneSided, double step, const double* up, const double* down,
                         const double* base, double* d, size_t n) {
    if (!evaluated) {
        std::fill(d, d + n, NA);
        return;
    }
    const double twice = 2.0 * step;
    const double* other = oneSided ? base : down;
    const double by = oneSided ? step : twice;
    // Two quotients an instruction: each is the same double as alone, but
    // the divisions, which bound the loop, take half the time.
    size_t t = 0;
    for (; t + 2 <= n; t += 2) {
        Pair a, b;
        std::memcpy(&a, up + t, sizeof a);
        std::memcpy(&b, other + t, sizeof b);
        const Pair q = (a - b) / by;
        std::memcpy(d + t, &q, sizeof q);
    }
    for (; t < n; ++t) d[t] = (up[t] - other[t]) / by;
}

// Richardson extrapolation of the quotients of the step into out with
// those of the half step.
void Extrapolate(const double* half, double* out, size_t n) {
    for (size_t t = 0; t < n; ++t) out[t] = 4.0 / 3.0 * half[t] - 1.0 / 3.0 * out[t];
}

}  // namespace

double MLEobjHandler::DerivativeStep(int i) const {
    const double b0 = *parameters_[static_cast<size_t>(i)];
    double h = std::max(relativeSteps[static_cast<size_t>(i)] * std::fabs(b0), kStepFloor);
    if (optimizer && optimizer->Iteration() > 2 && optimizer->ConvergenceMeasure() < 0.2 &&
        static_cast<int>(optimizer->Step().size()) > i)
        h = std::max(0.1 * h, 0.5 * std::fabs(optimizer->Step()[static_cast<size_t>(i)]));
    return h;
}

void MLEobjHandler::NumericDerivative(int i, const std::vector<double>& base, std::vector<double>& out) {
    double& b = *parameters_[static_cast<size_t>(i)];
    const double b0 = b;
    const double h = DerivativeStep(i);
    std::vector<double>& up = scratchUp_;
    std::vector<double>& down = scratchDown_;
    // Formulas whose values do not follow the coefficient keep those of the
    // base point, which a kept pass holds: only the others are evaluated.
    if (!movedPlanned_) PlanMovedFormulas();
    const int baseEntry = moved_.empty() ? -1 : FindKeptPass();
    const std::vector<int>* some = nullptr;
    if (baseEntry >= 0 && static_cast<int>(moved_[static_cast<size_t>(i)].size()) < object.Equations().Count())
        some = &moved_[static_cast<size_t>(i)];
    auto pass = [&]() {
        if (!some) return EvaluateFormulas(false);
        ShowKeptPass(baseEntry);
        return EvaluateSomeFormulas(*some);
    };
    // The second pass of a step is read where it lies on the page when
    // the rows follow one another: nothing overwrites it before its
    // quotients are taken.
    auto difference = [&](double step, std::vector<double>& d) {
        b = b0 + step;
        bool evaluated = pass();
        Contributions(up);
        const double* second = up.data();
        if (!oneSided) {
            b = b0 - step;
            evaluated = pass() && evaluated;
            if (const double* together = RowsInPlace(likelihood)) {
                second = together;
            } else {
                Contributions(down);
                second = down.data();
            }
        }
        b = b0;
        d.resize(up.size());
        DifferenceQuotients(evaluated, oneSided, step, up.data(), second, base.data(), d.data(), up.size());
    };
    difference(h, out);
    if (object.fastDerivatives) return;
    // Accurate: Richardson extrapolation with the half step.
    std::vector<double>& half = scratchHalf_;
    difference(h / 2.0, half);
    Extrapolate(half.data(), out.data(), out.size());
}

ParallelPasses* MLEobjHandler::Parallel() {
    if (parallelPlanned_) return parallel_ && parallel_->Usable() ? parallel_.get() : nullptr;
    size_t bytes = 0;
    for (const nvMatrix* target : written_) bytes += static_cast<size_t>(std::max(target->GetLength(), 0)) * sizeof(double);
    const int threads = LoglGradientLanes(LoglGradientThreads(static_cast<int>(rows.size())), bytes);
    RPNEquationList& formulas = object.Equations();
    // The lanes evaluate formula by formula, as the page does when the
    // order of evaluation does not matter.
    if (threads < 2 || !repeatable_ || k == 0 || !(byEquation || eitherOrder_ || formulas.Count() == 1)) return nullptr;
    parallelPlanned_ = true;
    parallel_ = std::make_unique<ParallelPasses>(formulas, written_, likelihood, parameters_, threads);
    return parallel_->Usable() ? parallel_.get() : nullptr;
}

namespace {

// Tasks of a run on the threads: of at least a thousand rows, so that a
// task costs more than taking it, and four a lane or more, so that the
// lanes finish together.
size_t TaskCount(size_t n, size_t lanes) {
    return std::max<size_t>(std::min(n / 1024, std::max(4 * lanes, n / 4096)), lanes);
}

// Tasks of the gradient passes: each takes its rows through every numeric
// coefficient's passes, so that a thousand rows cost many times taking
// them; as many tasks as that allows, so that the lanes finish the last
// ones nearly together.
size_t GradientTaskCount(size_t n, size_t lanes) { return std::max<size_t>(n / 1024, lanes); }

}  // namespace

bool MLEobjHandler::EvaluateOnThreads(bool keep) {
    ParallelPasses* lanes = Parallel();
    if (!lanes) return false;
    const int count = object.Equations().Count();
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    // The threads keep the pass too, each its own rows, so that keeping it
    // takes no sweep of the page after the pass.
    double* kept = keep && repeatable_ ? KeepSlot().values.data() : nullptr;
    const size_t n = rows.size(), tasks = TaskCount(n, lanes->LaneCount());
    const ParallelPasses::Task task = [&](size_t t, const ParallelPasses::PassRunner& evaluate) {
        const size_t first = n * t / tasks, last = n * (t + 1) / tasks;
        if (!evaluate({-1, 0.0, &all, nullptr, first, last, true})) return false;
        if (kept) KeepRows(kept, first, last);
        return true;
    };
    if (!lanes->Run(tasks, task, rows, false)) {
        // The slot holds no pass.
        if (kept) kept_.erase(kept_.begin() + shown_);
        shown_ = -1;
        return false;
    }
    for (nvMatrix* target : written_) target->MarkModified();
    return true;
}

bool MLEobjHandler::ParallelGradients(const double* base, std::vector<double>& gradients) {
    RPNEquationList& formulas = object.Equations();
    const int count = formulas.Count();
    struct Numeric {
        int i;
        double b0, h;
        const std::vector<int>* which;
    };
    std::vector<Numeric> numeric;
    for (int i = 0; i < k; ++i)
        if (!derivativeSeries[static_cast<size_t>(i)]) numeric.push_back({i, 0.0, 0.0, nullptr});
    const int perCoefficient = (oneSided ? 1 : 2) * (object.fastDerivatives ? 1 : 2);
    if (perCoefficient * static_cast<int>(numeric.size()) < 2) return false;
    ParallelPasses* lanes = Parallel();
    if (!lanes) return false;
    if (!movedPlanned_) PlanMovedFormulas();
    const int baseEntry = moved_.empty() ? -1 : FindKeptPass();
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    bool partial = false;
    for (Numeric& c : numeric) {
        c.b0 = *parameters_[static_cast<size_t>(c.i)];
        c.h = DerivativeStep(c.i);
        c.which = &all;
        if (baseEntry >= 0 && static_cast<int>(moved_[static_cast<size_t>(c.i)].size()) < count) {
            c.which = &moved_[static_cast<size_t>(c.i)];
            partial = true;
        }
    }
    // A task takes some rows through every coefficient's passes (up and
    // down by the step, then by the half step) and their quotients.
    const size_t n = rows.size(), tasks = GradientTaskCount(n, lanes->LaneCount());
    const bool fast = object.fastDerivatives;
    const ParallelPasses::Task task = [&](size_t t, const ParallelPasses::PassRunner& evaluate) {
        const size_t first = n * t / tasks, last = n * (t + 1) / tasks, m = last - first;
        // The second pass of each step is read in the lane's series.
        std::vector<double> up, down, half(m);
        for (const Numeric& c : numeric) {
            const double halfStep = c.h / 2.0;
            const double* second = nullptr;
            if (!evaluate({c.i, c.b0 + c.h, c.which, &up, first, last, false})) return false;
            if (!oneSided && !evaluate({c.i, c.b0 - c.h, c.which, &down, first, last, false, &second})) return false;
            double* out = gradients.data() + static_cast<size_t>(c.i) * n + first;
            DifferenceQuotients(true, oneSided, c.h, up.data(), oneSided ? up.data() : second, base + first, out, m);
            if (fast) continue;
            if (!evaluate({c.i, c.b0 + halfStep, c.which, &up, first, last, false})) return false;
            if (!oneSided && !evaluate({c.i, c.b0 - halfStep, c.which, &down, first, last, false, &second})) return false;
            DifferenceQuotients(true, oneSided, halfStep, up.data(), oneSided ? up.data() : second, base + first,
                                half.data(), m);
            Extrapolate(half.data(), out, m);
        }
        return true;
    };
    return lanes->Run(tasks, task, rows, partial);
}

bool MLEobjHandler::ComputeGradients(std::vector<double>& gradients) {
    if (ErrorPending()) return false;
    const size_t n = rows.size();
    // Every row is written below (or the computation fails).
    gradients.resize(static_cast<size_t>(k) * n);
    EvaluateFormulas();
    if (ErrorPending()) return false;
    std::vector<double>& base = scratchBase_;
    std::vector<double>& column = scratchColumn_;
    // The passes on the threads leave the page's series as they are, so
    // they read the base point's contributions where they lie when the
    // rows follow one another; the passes one after another overwrite
    // them and need a copy.
    const double* inPlace = RowsInPlace(likelihood);
    if (!inPlace) Contributions(base);
    const bool together = gradientsOnThreads = ParallelGradients(inPlace ? inPlace : base.data(), gradients);
    if (inPlace && !together &&
        std::find(derivativeSeries.begin(), derivativeSeries.end(), nullptr) != derivativeSeries.end())
        Contributions(base);
    for (int i = 0; i < k; ++i) {
        if (PumpMessages() == kErrorUserBreak) return false;
        if (series* given = derivativeSeries[static_cast<size_t>(i)]) {
            for (size_t t = 0; t < n; ++t) gradients[static_cast<size_t>(i) * n + t] = given->Value(rows[t]);
            continue;
        }
        if (together) continue;
        NumericDerivative(i, base, column);
        std::copy(column.begin(), column.end(), gradients.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * n));
    }
    // Every series back at the current coefficients.
    EvaluateObjective();
    return !ErrorPending();
}

namespace {

// The sums and cross products (lower triangle by rows) of the K rows of n
// derivatives, each over the observations in order; K fixed, so that the
// sweep keeps every sum in a register. False when a derivative is NA or
// not finite.
template <int K>
bool SweepFixed(const double* g, size_t n, double* sums, double* dots) {
    double s[K] = {}, p[K * (K + 1) / 2] = {};
    bool finite = true;
    for (size_t t = 0; t < n; ++t) {
        double v[K];
#pragma GCC unroll 6
        for (int i = 0; i < K; ++i) {
            v[i] = g[static_cast<size_t>(i) * n + t];
            s[i] += v[i];
            // NA is not finite either.
            finite &= std::isfinite(v[i]);
        }
#pragma GCC unroll 6
        for (int i = 0; i < K; ++i)
#pragma GCC unroll 6
            for (int j = 0; j <= i; ++j) p[i * (i + 1) / 2 + j] += v[i] * v[j];
    }
    std::copy(s, s + K, sums);
    std::copy(p, p + K * (K + 1) / 2, dots);
    return finite;
}

bool SweepCrossProducts(const double* g, size_t n, int k, double* sums, double* dots) {
    switch (k) {
        case 1: return SweepFixed<1>(g, n, sums, dots);
        case 2: return SweepFixed<2>(g, n, sums, dots);
        case 3: return SweepFixed<3>(g, n, sums, dots);
        case 4: return SweepFixed<4>(g, n, sums, dots);
        case 5: return SweepFixed<5>(g, n, sums, dots);
        case 6: return SweepFixed<6>(g, n, sums, dots);
        default: return true;
    }
}

}  // namespace

void MLEobjHandler::GradientCrossProduct(BorderedMatrix& matrix) {
    std::vector<double>& g = scratchGradients_;
    if (!ComputeGradients(g)) return;
    const size_t n = rows.size();
    matrix(0, 0) = static_cast<double>(n);
    // Each sum runs over the observations in order; for a few coefficients
    // all of them in one sweep, which reads each derivative once.
    constexpr int kSweptCoefficients = 6;
    bool finite = true;
    if (k <= kSweptCoefficients) {
        double sums[kSweptCoefficients] = {}, dots[kSweptCoefficients * (kSweptCoefficients + 1) / 2] = {};
        finite = SweepCrossProducts(g.data(), n, k, sums, dots);
        for (int i = 0, d = 0; i < k; ++i) {
            matrix(i + 1, 0) = sums[i];
            for (int j = 0; j <= i; ++j, ++d) matrix(i + 1, j + 1) = dots[d];
        }
    } else {
        for (int i = 0; i < k; ++i) {
            const double* gi = g.data() + static_cast<size_t>(i) * n;
            double sum = 0.0;
            for (size_t t = 0; t < n; ++t) sum += gi[t];
            matrix(i + 1, 0) = sum;
            for (int j = 0; j <= i; ++j) {
                const double* gj = g.data() + static_cast<size_t>(j) * n;
                double dot = 0.0;
                for (size_t t = 0; t < n; ++t) dot += gi[t] * gj[t];
                matrix(i + 1, j + 1) = dot;
            }
        }
        for (size_t t = 0; t < g.size() && finite; ++t) finite = !IsMissing(g[t]) && std::isfinite(g[t]);
    }
    if (!finite && optimizer) optimizer->SetDerivativeFailure();
}

void MLEobjHandler::Estimate() {
    if (ErrorPending()) return;
    MLEobject& o = object;
    const std::string pageSample = o.sampleText;
    ReportMessage("Sample: " + pageSample);
    ReportMessage("Included observations: " + std::to_string(rows.size()));
    ReportMessage(std::string("Evaluation order: By ") + (byEquation ? "equation" : "observation"));
    if (o.showOptions) {
        char text[64];
        std::snprintf(text, sizeof text, "%.8g", o.convergence);
        int user = 0;
        for (series* s : derivativeSeries)
            if (s) ++user;
        std::string derivs = user == k ? "analytic"
                                       : std::string(o.fastDerivatives ? "fast " : "accurate ") + (user ? "mixed" : "numeric");
        ReportMessage(std::string("Estimation settings: tol=") + text + ", derivs=" + derivs);
        std::string values = "Initial Values: ";
        for (int i = 0; i < k; ++i) {
            std::snprintf(text, sizeof text, "%.8g", *parameters_[static_cast<size_t>(i)]);
            values += (i ? ", " : "") + o.coefficientNames[static_cast<size_t>(i)] + "=" + text;
        }
        ReportMessage(values);
    }
    IterationSettings settings;
    settings.maxIterations = o.maxIterations;
    settings.tolerance = o.convergence;
    IterativeOptimizer run(
        *this,
        [](OptimizerClient& client, double* value) {
            const double logL = static_cast<MLEobjHandler&>(client).EvaluateObjective();
            *value = logL == kWorst ? NA : logL;
            return *value;
        },
        [](OptimizerClient& client, BorderedMatrix& matrix) {
            static_cast<MLEobjHandler&>(client).GradientCrossProduct(matrix);
        },
        settings);
    optimizer = &run;
    const int result = o.bhhh ? run.RunLineSearch(1.0) : run.RunMarquardt(1.0, 0.001);
    optimizer = nullptr;
    // A run that stopped because the formulas could not be evaluated says
    // where and why, not only that it failed to improve.
    if ((result == 2 || result == 3 || ErrorPending()) && !firstFailure_.empty()) {
        ReportMessage("Likelihood could not be evaluated at " + firstFailure_);
        if (ErrorPending()) AppendErrorDetail(vstring((" (likelihood could not be evaluated at " + firstFailure_ + ")").c_str()));
    }
    if (ErrorPending()) return;
    if (static_cast<int>(rows.size()) < k) ReportMessage("Number of coefficients exceeds number of observations");
    o.estimationTime = static_cast<uint32_t>(std::time(nullptr));
    o.k = k;
    o.nobs = static_cast<int>(rows.size());
    o.logLikelihood = EvaluateObjective();
    ClearError();
    o.estimates.resize(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) o.estimates[static_cast<size_t>(i)] = *parameters_[static_cast<size_t>(i)];
    o.covariance = run.Covariance();
    if (o.covariance.size() != static_cast<size_t>(k) * static_cast<size_t>(k))
        o.covariance.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    // Stored symmetric, as the record keeps it.
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < i; ++j) o.covariance[static_cast<size_t>(j * k + i)] = o.covariance[static_cast<size_t>(i * k + j)];
    o.estimated = 1;
    for (int i = 0; i < k; ++i)
        if (nobject* vector = coefficients->GetMember(i)) vector->MarkModified();
}
