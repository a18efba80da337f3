// Parsing and validation of the score and eigenvalue display options of
// the factor object.
#include "stats/factor/factor_score_spec.h"

#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "stats/factor/factor_option_text.h"

using namespace factor_text;

namespace {

// Reads the option text of the factor object into two plain records and checks the score record
// before use. Init sets the defaults of a record and then calls ParseOptions, which replaces what
// the options mention, so a field must have its default before that call. Some options decide
// whether others are read: the coefficient type comes before the coarse and method options, and
// the output before the argument text. The index of a keyword in its table is the stored code, so
// the tables must keep the order of the enums and of the label tables beside them.
const char* const kTypeKeywords[] = {"exact", "coefs", "loadings", "struct"};
const char* const kCoarseKeywords[] = {"unrestrict", "recode", "drop"};
const char* const kCoefKeywords[] = {"reg", "ideal", "bartlett", "anderson", "green"};
const char* const kCoefLabels[] = {"Regression", "Ideal variables", "Bartlett WLS", "Anderson-Rubin", "Green"};

// The index of the value among the first n keywords (whole, any case), or
// the current value.
int Match(const std::string& value, const char* const* keywords, int n, int current) {
    // Whole words are compared: "BARTLETT" among the coefficient methods gives 2, while "bart"
    // matches nothing and leaves the current value without an error. A smaller n hides the last
    // keywords of a table.
    const std::string w = LowerAscii(value);
    for (int i = 0; i < n; ++i)
        if (w == keywords[i]) return i;
    return current;
}

std::string IndexList(int m) {
    std::string text;
    // For m = 3 the text is "1 2 3"; for m = 0 it is empty.
    for (int j = 1; j <= m; ++j) text += (j > 1 ? " " : "") + std::to_string(j);
    return text;
}

// The size counts a closing character as a text buffer would, so at most size - 1 characters stay:
// Cut("abcdef", 5) gives "abcd".
std::string Cut(const std::string& text, size_t size) { return text.size() > size - 1 ? text.substr(0, size - 1) : text; }

}  // namespace

// These lookups index their tables directly, so the argument must be a code within the table, such
// as 0 to 3 for the type.
const char* FactScoreTran::TypeKeyword(int type) { return kTypeKeywords[type]; }
const char* FactScoreTran::CoefMethodKeyword(int method) { return kCoefKeywords[method]; }
const char* FactScoreTran::CoefMethodLabel(int method) { return kCoefLabels[method]; }
const char* FactScoreTran::CoarseMethodKeyword(int method) { return kCoarseKeywords[method]; }

void FactScoreTran::Init(int p, int m, int flags, const char* arguments, const char* defaultObservables,
                         const char* sampleText, const OptionList* options, int defaultOutput) {
    variables = p;
    factors = m;
    graph = BiplotSpec();
    graph.ParseOptions(nullptr, options);
    // Set after the graph options so that the list starts as all m factors; a list in the argument
    // text can still replace it in ParseOptions.
    graph.componentList = IndexList(m);
    // The three flags must be in place before ParseOptions, which consults them to decide which
    // options and keywords are accepted.
    rotated = (flags & kScoreRotated) != 0;
    structureOffered = (flags & kScoreStructureOffered) != 0;
    momentsOffered = (flags & kScoreMomentsOffered) != 0;
    coefType = kCoefExact;
    coarseMethod = 0;
    coefMethod = 0;
    unrotated = 0;
    dfCorrected = 0;
    // Without the estimation's moments the observables' own are preset, and ParseOptions then
    // ignores a "moments" option but still reads "df".
    moments = momentsOffered ? 0 : 1;
    cutoff = ".3";
    if (sampleText) sample = Cut(sampleText, 8192);
    else sample = Cut(FormatSampleTextForDisplay("", false).c_str(), 8192);
    observables = defaultObservables ? Cut(defaultObservables, 8192) : std::string();
    // A default of kScoreOutSave also fixes the output, since ParseOptions then skips the "out"
    // option.
    output = defaultOutput;
    names = IndexList(m);
    append.clear();
    coefOut.clear();
    ParseOptions(arguments, options);
}

void FactScoreTran::ParseOptions(const char* arguments, const OptionList* options) {
    // Without an option list nothing is read, the argument text included, and the record keeps its
    // values.
    if (ErrorPending() || !options) return;
    bool present = false;
    std::string value = Value(options, "type", &present);
    // "struct" is the fourth keyword and counts only for a rotated solution whose structure is
    // offered; otherwise it matches nothing and the type stays.
    if (present) coefType = Match(value, kTypeKeywords, rotated && structureOffered ? 4 : 3, coefType);
    if (coefType != kCoefExact) {
        value = Value(options, "coarse", &present);
        if (present) coarseMethod = Match(value, kCoarseKeywords, 3, coarseMethod);
        value = Value(options, "cutoff");
        if (!value.empty()) cutoff = CaseAdjusted(value, 1024);
    }
    // Coarse coefficients from the loadings start from the loadings themselves, so a coefficient
    // method has no part in them.
    if (coefType != kCoefCoarseLoadings) {
        value = Value(options, "coef", &present);
        if (present) coefMethod = Match(value, kCoefKeywords, 5, coefMethod);
    }
    if (momentsOffered) {
        value = Value(options, "moments", &present);
        if (present) {
            const std::string w = LowerAscii(value);
            if (w == "est") moments = 0;
            else if (w == "obs") moments = 1;
        }
    }
    // Tested after the "moments" option because that may just have changed the choice. The
    // presence of "df" is what counts, not its value, and its absence resets the correction.
    if (moments == 1) {
        Value(options, "df", &present);
        dfCorrected = present ? 1 : 0;
    }
    if (rotated) {
        Value(options, "unrotated", &present);
        if (present) unrotated = 1;
    }
    if (output != kScoreOutSave) {
        value = LowerAscii(Value(options, "out", &present));
        if (present) {
            if (value == "sheet") output = kScoreOutSheet;
            else if (value == "summary") output = kScoreOutTable;
            else if (value == "graph") output = kScoreOutLine;
            else if (factors >= 2 && value == "scat") output = kScoreOutScatter;
            else if (factors >= 2 && value == "biplot") output = kScoreOutBiplot;
        }
    }
    value = Value(options, "coefout");
    if (!value.empty()) coefOut = CaseAdjusted(value, 25);
    value = Value(options, "append");
    if (!value.empty()) append = CaseAdjusted(Cut(value, 5), 10);
    const std::string text = arguments ? arguments : "";
    // Graphs and the save output take a factor list first and observables after "@ ": "1 2 @ x1 x2
    // x3" gives the list "1 2" and the observables "x1 x2 x3". Without the mark the whole text is
    // the list.
    if (output >= kScoreOutLine) {
        std::string list = text, given;
        const size_t at = LowerAscii(text).find("@ ");
        if (at != std::string::npos) {
            list = text.substr(0, at);
            given = TrimmedBlanks(text.substr(at + 2));
        }
        list = TrimmedBlanks(list);
        if (output <= kScoreOutBiplot) graph.ParseOptions(list.c_str(), options);
        else if (!list.empty()) names = Cut(list, 2048);
        if (!given.empty()) observables = Cut(given, 8192);
    } else if (!TrimmedBlanks(text).empty()) {
        // The table and the sheet cover every factor, so their whole argument text names the
        // observables.
        observables = Cut(TrimmedBlanks(text), 8192);
    }
}

double FactScoreTran::GetCutoff() const {
    if (ErrorPending()) return NA;
    // The cutoff is kept as text and evaluated at each call, so the record can show it as it was
    // typed.
    return Evaluate(cutoff);
}

bool FactScoreTran::Validate(bool commandMode) {
    if (ErrorPending()) return false;
    if (IsGraphOutput()) {
        if (!graph.Validate(commandMode)) return false;
    } else if (output == kScoreOutSave && TrimmedBlanks(names).empty()) {
        if (commandMode)
            SetErrorWithChars(kErrorInvalidSpecification, "", "for the list of factor names or factor indices.");
        else
            ShowStatusText("Please enter a valid list of factor names or factor indices.");
        return false;
    }
    if (coefType != kCoefExact) {
        const double x = GetCutoff();
        // NA, zero and negative cutoffs all fail. Exact coefficients skip the check, as they use
        // no cutoff.
        if (IsMissing(x) || !(x > 0)) {
            const std::string words = "coarse adjustment cutoff (must be greater than zero).";
            if (commandMode) SetErrorWithChars(kErrorInvalidSpecification, "", ("for the " + words).c_str());
            else ShowStatusText(("Invalid specification for the " + words).c_str());
            return false;
        }
    }
    // A sample matters just when there are observables to read over it.
    if (!TrimmedBlanks(observables).empty() && TrimmedBlanks(sample).empty()) {
        if (commandMode) SetError(kErrorIllegalSample);
        else ShowStatusText("Please enter a valid source sample.");
        return false;
    }
    return true;
}

std::string FactScoreTran::CoefficientText() const {
    switch (coefType) {
        case kCoefExact: return "Exact scoring coefficients";
        case kCoefCoarseCoefs: return "Coarse scoring coefficients (from exact coefficients)";
        case kCoefCoarseLoadings:
            // The loadings count as unrotated when there is no rotated solution or when the
            // unrotated one was asked for.
            return std::string("Coarse scoring coefficients (from ") +
                   (!rotated || unrotated ? "unrotated loadings" : "rotated loadings") + ")";
        default: return "Coarse scoring coefficients (from factor structure)";
    }
}

// ---- FactEigenTran ----------------------------------------------------------------------------------

namespace {

const char* const kSourceKeywords[] = {"observed", "scaled", "reducedinit", "reduced"};
const char* const kSourceLabels[] = {"Observed Matrix", "Scaled Observed (Correlations)",
                                     "Reduced Matrix (Initial Uniqueness)", "Reduced Matrix (Final Uniqueness)"};
const char* const kSourceShort[] = {"Observed", "Scaled Observed", "Reduced (Initial)", "Reduced (Final)"};
// Maps the position in the keyword and label tables to the matrix kind, so "reducedinit" is source
// 2 and kind 6. All four tables must stay in step.
const int kSourceKinds[] = {0, 1, 6, 7};

}  // namespace

const char* FactEigenTran::SourceLabel(int index) { return kSourceLabels[index]; }
const char* FactEigenTran::SourceShortLabel(int index) { return kSourceShort[index]; }

void FactEigenTran::Init(const OptionList* options) {
    *this = FactEigenTran();
    ParseOptions(options);
}

void FactEigenTran::ParseOptions(const OptionList* options) {
    if (!options) return;
    bool present = false;
    const std::string value = Value(options, "source", &present);
    if (present) source = Match(value, kSourceKeywords, 4, source);
    // The graph flags come first, so that a table flag given beside them
    // decides the format.
    if (options->Has("diff")) format = 1, scree = 0, differences = 1;
    if (options->Has("cproport")) format = 1, scree = 0, cumulative = 1;
    // Read after "diff" and "cproport", which both switch the scree plot off, so "diff scree"
    // shows the two graphs together.
    if (options->Has("scree")) format = 1, scree = 1;
    if (options->Has("eigvecs")) format = 0, eigenvectors = 1;
    if (options->Has("matrix")) format = 0, matrix = 1;
}

int FactEigenTran::GetMatrixCode() const {
    // The field is public and may hold a value outside the tables. The 0 returned here is also the
    // kind of the observed matrix, so a caller tells them apart by the pending error.
    if (source < 0 || source > 3) {
        SetError(kErrorInternal);
        return 0;
    }
    return kSourceKinds[source];
}
