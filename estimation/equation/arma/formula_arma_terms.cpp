// The ARMA terms of a formula's bracket: the bracket's items read into an
// ARMAstruct, and before each pass of an estimator the structural
// residuals filtered into innovations, whose difference from the residuals
// the bracket reads.
#include "estimation/equation/arma/formula_arma_terms.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample_page_access.h"
#include "estimation/equation/arma/arma_struct.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// Where an ARMA coefficient's value comes from: an element of a
// coefficient vector, or a number held fixed.
struct CoefficientSource {
    nobject* vector = nullptr;
    int element = 0;
    double fixed = 0.0;
    double Value() const {
        auto* values = dynamic_cast<nvMatrix*>(vector);
        if (!vector) return fixed;
        return values && element < values->GetLength() ? values->Data()[element] : NA;
    }
};

class FormulaArmaTerms : public EquationArmaTerms {
public:
    FormulaArmaTerms(RPNequation& equation, bool residualForm, bool backcast)
        : equation_(equation), residualForm_(residualForm), arma_(backcast ? 1 : 0) {}

    bool Read(const char* bracket);

    void ReleaseInnovations() override {
        terms_ = TermVector();
        values_.clear();
        values_.shrink_to_fit();
    }
    bool ComputeInnovations(const ObservationSample* sample, int count) override;
    int CoefficientCount() const override {
        int n = 0;
        for (const CoefficientSource& source : sources_) n += source.vector ? 1 : 0;
        return n;
    }
    void GetCoefficient(int i, nobject** vector, int* element) const override {
        for (const CoefficientSource& source : sources_) {
            if (!source.vector) continue;
            if (i-- == 0) {
                *vector = source.vector;
                *element = source.element;
                return;
            }
        }
        *vector = nullptr;
        *element = 0;
    }

private:
    RPNequation& equation_;
    bool residualForm_;
    ARMAstruct arma_;
    // In the structure's order of coefficients: AR, SAR, MA, SMA.
    std::vector<CoefficientSource> sources_;
    std::vector<double> values_;
    // The sample's first observation, where values_ starts.
    int valuesFirst_ = 0;

    // The innovations of observations first ... last of one cross-section
    // (which begins at begin) into values_.
    bool FilterRun(int begin, int first, int last);
};

// The value side of an item, read as a formula: a coefficient element or
// a number.
bool ReadSource(const std::string& text, CoefficientSource& source) {
    RPNequation value;
    value.Compile(text.c_str(), 0);
    if (ErrorPending()) return false;
    const std::vector<int32_t>& code = value.code;
    const size_t at = kCodeHeaderWords;
    if (code.size() > at + 3 && code[at] == OP_PUSH_CONST && code[at + 3] == OP_END &&
        !IsMissing(ReadInlineDouble(&code[at + 1]))) {
        source.fixed = ReadInlineDouble(&code[at + 1]);
        return true;
    }
    if (value.coefficients.size() != 1 || !value.IsCoefficientOnly()) {
        SetErrorWithChars(kErrorSyntax, "", text.c_str());
        return false;
    }
    source.vector = value.coefficients[0].vector;
    source.element = value.coefficients[0].element;
    return true;
}

bool FormulaArmaTerms::Read(const char* bracket) {
    // The four parts in the order the structure keeps them: AR, MA, SAR,
    // SMA lags in blocks of 25; coefficients AR, SAR, MA, SMA.
    static const char* const kHeads[4] = {"AR", "MA", "SAR", "SMA"};
    std::vector<int> lags[4];
    std::vector<CoefficientSource> sources[4];
    const std::string items(bracket);
    size_t from = 0;
    int terms = 0;
    while (from <= items.size()) {
        const size_t comma = items.find(',', from);
        const std::string item = TrimmedBlanks(items.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        from = comma == std::string::npos ? items.size() + 1 : comma + 1;
        const size_t sign = item.find('=');
        const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
        if (key == "BACKCAST" || key == "INITMA" || key == "ESTSMPL") continue;
        const size_t paren = key.find('(');
        const std::string head = TrimmedBlanks(key.substr(0, paren));
        int part = -1;
        for (int k = 0; k < 4; ++k)
            if (head == kHeads[k]) part = k;
        if (part < 0 || paren == std::string::npos || key.back() != ')' || sign == std::string::npos) {
            SetErrorWithChars(kErrorSyntax, "", item.c_str());
            return false;
        }
        const std::string lagText = TrimmedBlanks(key.substr(paren + 1, key.size() - paren - 2));
        char* end = nullptr;
        errno = 0;
        const long long lag = std::strtoll(lagText.c_str(), &end, 10);
        if (lagText.empty() || *end) {
            SetErrorWithChars(kErrorSyntax, "", item.c_str());
            return false;
        }
        if (errno == ERANGE || lag > INT_MAX) {
            SetErrorWithChars(kErrorIllegalLagOrIndex, "", item.c_str());
            return false;
        }
        if (lag < 1) {
            SetError(kErrorNonPositiveArmaTerm);
            return false;
        }
        if (++terms > ARMAstruct::kMaxSlots) {
            SetTooManyArmaTermsError(ARMAstruct::kMaxSlots);
            return false;
        }
        CoefficientSource source;
        if (!ReadSource(TrimmedBlanks(item.substr(sign + 1)), source)) return false;
        lags[part].push_back(static_cast<int>(lag));
        sources[part].push_back(source);
    }
    if (terms == 0) {
        SetErrorWithChars(kErrorSyntax, "", "[]");
        return false;
    }
    int table[100] = {};
    for (int part = 0; part < 4; ++part)
        std::copy(lags[part].begin(), lags[part].end(), table + 25 * part);
    if (!arma_.SetTerms(static_cast<int>(lags[0].size()), static_cast<int>(lags[1].size()),
                        static_cast<int>(lags[2].size()), static_cast<int>(lags[3].size()), table, 0))
        return false;
    for (int part : {0, 2, 1, 3}) sources_.insert(sources_.end(), sources[part].begin(), sources[part].end());
    return !ErrorPending();
}

bool FormulaArmaTerms::ComputeInnovations(const ObservationSample* sample, int /*count*/) {
    if (ErrorPending()) return false;
    ReleaseInnovations();
    if (!sample || sample->IncludedCount() <= 0) return true;
    const int first = sample->FirstIncluded(), last = sample->LastIncluded();
    // The bracket reads 0 while the residuals are computed (no term
    // vector now).
    if (!equation_.PrepareEvaluation(false)) return false;
    for (size_t c = 0; c < sources_.size(); ++c) arma_.coefficients[c] = sources_[c].Value();
    arma_.LoadLagPolynomials();
    values_.assign(static_cast<size_t>(last - first + 1), NA);
    valuesFirst_ = first;
    // Each cross-section filters its own residuals: no lag reaches into
    // the one before it.
    const SampleStructure* structure = PageStructureOf(GetCurrentPage());
    const int sections = structure ? std::max(structure->CrossSectionCount(), 1) : 1;
    for (int section = 0; section < sections; ++section) {
        int begin = 0, end = last;
        if (structure && sections > 1 && !structure->GetCrossSectionRange(section, &begin, &end)) continue;
        const int from = std::max(first, begin), to = std::min(last, end);
        if (from <= to && !FilterRun(begin, from, to)) return false;
    }
    terms_.first = first;
    terms_.last = last;
    terms_.values = values_.data();
    return true;
}

bool FormulaArmaTerms::FilterRun(int begin, int first, int last) {
    // The residuals from as early as the AR lags of the first observation
    // reach: the observations before the sample condition the sum of
    // squares, as the rows of a regression's lags do.
    const int depth = arma_.LargestArLag();
    const int lo = std::max(begin, first - depth);
    const size_t n = static_cast<size_t>(last - lo + 1);
    std::vector<double> u(n, NA);
    for (int t = lo; t <= last; ++t) {
        const double value = equation_.Evaluate(t);
        if (ErrorPending()) return false;
        if (residualForm_) {
            u[static_cast<size_t>(t - lo)] = value;
        } else {
            const double* target = equation_.GetResultPointer(t);
            u[static_cast<size_t>(t - lo)] = target && !IsMissing(*target) && !IsMissing(value) ? *target - value : NA;
        }
    }
    // The AR filter from the first observation whose lags the residuals
    // reach; the MA filter from the first value that it gives.
    const int start = std::max(first, lo + depth);
    std::vector<double> v(n, NA);
    if (start <= last) {
        std::vector<int> rows;
        for (int t = start; t <= last; ++t) rows.push_back(t - lo);
        arma_.ApplyARFilter(u.data(), rows.data(), static_cast<int>(rows.size()), v.data() + (start - lo));
    }
    size_t from = static_cast<size_t>(first - lo);
    while (from < n && IsMissing(v[from])) ++from;
    std::vector<double> e(n, NA);
    if (from < n) arma_.FilterMA(v.data() + from, static_cast<int>(n - from), e.data() + from, nullptr);
    if (ErrorPending()) return false;
    for (int t = first; t <= last; ++t) {
        const double ut = u[static_cast<size_t>(t - lo)], et = e[static_cast<size_t>(t - lo)];
        if (IsMissing(ut) || IsMissing(et)) continue;
        values_[static_cast<size_t>(t - valuesFirst_)] = residualForm_ ? et - ut : ut - et;
    }
    return true;
}

std::unique_ptr<EquationArmaTerms> MakeTerms(RPNequation& equation, const char* bracket, bool backcast,
                                             bool residualForm) {
    auto terms = std::make_unique<FormulaArmaTerms>(equation, residualForm, backcast);
    if (!terms->Read(bracket)) return nullptr;
    return terms;
}

}  // namespace

std::unique_ptr<EquationArmaTerms> MakeTargetArmaTerms(RPNequation& equation, const char* bracket, bool backcast) {
    return MakeTerms(equation, bracket, backcast, false);
}

std::unique_ptr<EquationArmaTerms> MakeResidualArmaTerms(RPNequation& equation, const char* bracket, bool backcast) {
    return MakeTerms(equation, bracket, backcast, true);
}
