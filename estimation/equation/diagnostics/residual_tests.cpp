// The residual tests of an estimated equation: the heteroskedasticity tests
// (Breusch-Pagan-Godfrey, Harvey, Glejser, ARCH, White), whose regressors
// are written in a small keyword language, and the Breusch-Godfrey serial
// correlation LM test.

#include "estimation/equation/diagnostics/residual_tests.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "estimation/equation/diagnostics/auxiliary_regression.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/het_test_dialog_records.h"
#include "command/command_processor.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "numerics/special/gamma_family.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The three tables are parallel and indexed by the spec's type: 0 Breusch-Pagan-Godfrey, 1 Harvey,
// 2 Glejser, 3 ARCH, 4 White. ParseOptions assigns these same numbers, so a new test needs an
// entry at the same position in each table.
const char* const kHetTestNames[] = {"Breusch-Pagan-Godfrey", "Harvey", "Glejser", "ARCH", "White"};
const char* const kHetDependentNames[] = {"RESID^2", "LRESID2", "ARESID", "RESID^2", "RESID^2"};
const char* const kHetWeightedDependentNames[] = {"WGT_RESID^2", "LWRESID2", "AWRESID", "WGT_RESID^2", "WGT_RESID^2"};
// The name the weights go by in a weighted equation's test regressors.
const char* const kHetWeightName = "WGT";

// The value of an option "NAME=value" (any case), empty when absent.
std::string OptionValue(const OptionList& options, const char* name) {
    // The first item whose name matches wins, and only the name is compared without case. The
    // value keeps its own case, so " type = Arch" gives "Arch" and the caller has to raise it
    // before comparing.
    const std::string wanted = UpperAscii(name);
    for (int i = 0; i < options.count; ++i) {
        const std::string item = options.items[i].c_str();
        const size_t equals = item.find('=');
        if (equals != std::string::npos && UpperAscii(TrimmedBlanks(item.substr(0, equals))) == wanted)
            return TrimmedBlanks(item.substr(equals + 1));
    }
    return std::string();
}

// Compares the whole item without case. An item such as "C=1" does not count as the word C, and
// blanks around the word are not trimmed.
bool HasOptionWord(const OptionList& options, const char* word) {
    for (int i = 0; i < options.count; ++i)
        if (UpperAscii(options.items[i].c_str()) == UpperAscii(word)) return true;
    return false;
}

}  // namespace

// True for a letter or underscore followed by letters, digits or underscores; empty text is not a
// name. The answer decides two things elsewhere: whether a word is looked up as a series or as an
// expression, and whether a label needs parentheses before "^2" or "*" is attached. The casts to
// unsigned char matter because the character class functions are undefined for negative values.
bool IsPlainName(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// --- the specification of a heteroskedasticity test -------------------------------------

void HetTestSpec::Init(const std::string& arguments, const OptionList& options, int kind) {
    type = 0;
    lags = 1;
    cross = true;
    regressors = arguments;
    if (kind == 3) {
        type = 3;
        if (options.count > 0) {
            // The first option is the lag count. Text that is not a number reads as 0 and becomes
            // 1, whereas a negative count is kept here so that Validate refuses it.
            lags = std::atoi(options.items[0].c_str());
            if (lags == 0) lags = 1;
        }
        regressors = "@ARCH(" + std::to_string(lags) + ")";
    } else if (kind == 4) {
        type = 4;
        cross = HasOptionWord(options, "C");
        regressors = std::string("@WHITE(") + (HasOptionWord(options, "@COMP") ? "@comp" : "") + ")";
    } else {
        ParseOptions(options);
        if (type == 3) regressors = "@ARCH(" + std::to_string(lags) + ")";
        else if (type == 4) regressors = "@WHITE()";
    }
}

// TYPE is preferred over TEST, and TEST over METHOD. A missing or unrecognised name gives type 0.
// The cross flag that Init set to true is overwritten, so on this path cross terms need the option
// C or @C.
void HetTestSpec::ParseOptions(const OptionList& options) {
    std::string name = OptionValue(options, "TYPE");
    if (name.empty()) name = OptionValue(options, "TEST");
    if (name.empty()) name = OptionValue(options, "METHOD");
    name = UpperAscii(name);
    type = name == "HARVEY" ? 1 : name == "GLEJSER" ? 2 : name == "ARCH" ? 3 : name == "WHITE" ? 4 : 0;
    const std::string lagText = OptionValue(options, "LAGS");
    if (type == 3 && !lagText.empty()) lags = std::atoi(lagText.c_str());
    cross = HasOptionWord(options, "C") || HasOptionWord(options, "@C");
}

bool HetTestSpec::Validate() const {
    if (type == 3 && lags < 1) {
        SetError(kErrorIllegalSpecification);
        return false;
    }
    return true;
}

// Splits at blanks outside parentheses, so "@ARCH(1 4) X" gives "@ARCH(1 4)" and "X". Runs of
// blanks produce no empty words, which lets callers read word[0] without a test. A stray closing
// parenthesis cannot take the depth below zero, so later blanks still separate words.
std::vector<std::string> SplitTopLevelWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') depth = std::max(0, depth - 1);
        if (c == ' ' && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Works on an upper-case copy padded with blanks, so that only whole words match, also at either
// end. The result is therefore in upper case even when nothing was removed.
std::string RemoveWord(const std::string& list, const std::string& word) {
    std::string padded = " " + UpperAscii(list) + " ";
    const std::string target = " " + UpperAscii(word) + " ";
    // The erase leaves the trailing blank of the match, because that blank also opens the next
    // word. In " X C C Y " the first pass gives " X C Y " and the second " X Y "; erasing the full
    // target would join the neighbours.
    for (size_t at = padded.find(target); at != std::string::npos; at = padded.find(target)) padded.erase(at, target.size() - 1);
    return TrimmedBlanks(padded);
}

// Reads the inside of @ARCH( ) as pairs of first and last lag. A single number n means 1 to n: "4"
// becomes the bounds 1, 4 and the lags 1, 2, 3, 4, while "1 2 5 6" gives 1, 2, 5, 6. No number, an
// odd count from three up, or a bound below 1 fails with an error set. Overlapping pairs leave
// repeated lags in the list.
bool ExpandArchLags(const std::string& inside, std::vector<int>& lags, bool& singleCount) {
    lags.clear();
    const std::vector<std::string> words = SplitTopLevelWords(inside);
    singleCount = words.size() == 1;
    std::vector<int> bounds;
    for (const std::string& word : words) bounds.push_back(std::atoi(word.c_str()));
    if (singleCount) bounds.insert(bounds.begin(), 1);
    if (bounds.empty() || bounds.size() % 2 != 0) {
        SetError(kErrorIllegalSpecification);
        return false;
    }
    for (size_t i = 0; i < bounds.size(); i += 2) {
        if (bounds[i] < 1 || bounds[i + 1] < 1) {
            SetError(kErrorIllegalSpecification);
            return false;
        }
        for (int lag = bounds[i]; lag <= bounds[i + 1]; ++lag) lags.push_back(lag);
    }
    return true;
}

// --- building the auxiliary regression ----------------------------------------------------

namespace {

// The expansion of a regressor text into the terms of the auxiliary
// regression, over the base equation's data.
class HetRegressorBuilder {
public:
    // weightColumn: the column of a weighted equation's weights, -1 for
    // an unweighted one.
    HetRegressorBuilder(AuxiliaryRegression& spec, const ResidualTestData& data, bool crossDefault, int weightColumn)
        : spec_(spec), data_(data), cross_(crossDefault), weightColumn_(weightColumn) {}

    // Takes the words in order and appends terms to the spec, noting which families of keyword
    // occurred. RunHeteroskedasticityTest uses those notes to settle the type. The text is raised
    // to upper case first, so the keyword comparisons here and in the helpers need no case
    // handling. On false an error has been set and the spec may already hold some of the terms.
    bool Expand(const std::string& text) {
        for (const std::string& word : SplitTopLevelWords(UpperAscii(text))) {
            const std::string name = FunctionName(word);
            if (name == "@WHITE") {
                white_ = true;
                if (!ExpandWhite(Inside(word))) return false;
            } else if (name == "@ARCH") {
                arch_ = true;
                std::vector<int> lags;
                bool single = false;
                if (!ExpandArchLags(Inside(word), lags, single)) return false;
                archSingle_ = archSingle_ || single;
                for (int lag : lags) {
                    AuxiliaryTerm term;
                    // A provisional label: the type can still change once every word is known, and
                    // the caller then rewrites it. Factor 0 is the dependent's column, still empty
                    // at this point; only its index is needed until the fit.
                    term.label = spec_.dependentName + "(-" + std::to_string(lag) + ")";
                    term.factors = {0};
                    term.lag = lag;
                    Add(term);
                }
            } else if (word == "C") {
                // The constant is always in the regression.
            } else if (weightColumn_ >= 0 && name == "@UW") {
                // A weighted equation's term taken without the weights.
                other_ = true;
                for (const std::string& inner : SplitTopLevelWords(Inside(word))) {
                    if (inner == "C") continue;
                    std::vector<Member> members;
                    if (!Members(inner, members)) return false;
                    for (const Member& member : members) Add(Single(member));
                }
            } else {
                other_ = true;
                std::vector<Member> members;
                if (!Members(word, members)) return false;
                // A weighted equation's test regressors carry its weights,
                // as its own regressors did.
                for (const Member& member : members) Add(weightColumn_ >= 0 ? Weighted(member) : Single(member));
            }
        }
        return true;
    }
    // White and ARCH count as pure only when no other kind of word occurred; a plain C does not
    // spoil that. ArchOnly also needs the single-number form, so "@ARCH(4)" qualifies and "@ARCH(1
    // 2 5 6)" does not.
    bool WhiteOnly() const { return white_ && !arch_ && !other_; }
    bool ArchOnly() const { return arch_ && archSingle_ && !white_ && !other_; }
    // The number of words the specification was written with (the terms
    // before duplicates went).
    int WrittenTerms() const { return written_; }

private:
    // A regressor before it becomes a term: the index of its values in the regression's columns
    // and the text its label is built from. One member can take part in several terms, as a level,
    // a square and in products.
    struct Member {
        int column = 0;
        std::string label;
    };

    static std::string FunctionName(const std::string& word) {
        const size_t open = word.find('(');
        return open == std::string::npos ? word : word.substr(0, open);
    }
    // Takes the text from the first opening to the last closing parenthesis, so nested calls
    // survive: "@UW(LOG(X) Y)" gives "LOG(X) Y". Without a closing parenthesis the rest of the
    // word is used, and without an opening one the result is empty.
    static std::string Inside(const std::string& word) {
        const size_t open = word.find('(');
        if (open == std::string::npos) return std::string();
        const size_t close = word.rfind(')');
        return close == std::string::npos || close < open ? word.substr(open + 1) : word.substr(open + 1, close - open - 1);
    }

    void Add(const AuxiliaryTerm& term) {
        ++written_;
        spec_.terms.push_back(term);
    }
    static AuxiliaryTerm Single(const Member& member) {
        AuxiliaryTerm term;
        term.label = member.label;
        term.factors = {member.column};
        return term;
    }
    // The term is the product of the member's column and the weight column. The label puts
    // anything other than a plain name in parentheses: X becomes "X*WGT" and LOG(X) becomes
    // "(LOG(X))*WGT". Callers must have a weight column, since its index goes straight into the
    // factors.
    AuxiliaryTerm Weighted(const Member& member) const {
        AuxiliaryTerm term;
        term.label = (IsPlainName(member.label) ? member.label : "(" + member.label + ")") + "*" + kHetWeightName;
        term.factors = {member.column, weightColumn_};
        return term;
    }

    // The regressors of a list with ARMA terms as members (their columns
    // join the regression's columns once); without ARMA terms the base
    // columns.
    void ListMembers(std::vector<Member>& members) {
        if (!data_.armaList) {
            BaseMembers(members, true);
            return;
        }
        // The columns are appended on first use and their starting index remembered, so a second
        // request refers to the same columns instead of copying them again.
        if (listBase_ < 0) {
            listBase_ = static_cast<int>(spec_.columns.size());
            for (const std::vector<double>& column : data_.listRegressors) spec_.columns.push_back(column);
        }
        for (size_t j = 0; j < data_.listLabels.size(); ++j)
            members.push_back({listBase_ + static_cast<int>(j), data_.listLabels[j]});
    }

    // The base columns as members: the regressors of a list specification
    // (without C), or every derivative.
    void BaseMembers(std::vector<Member>& members, bool regressorsOnly) const {
        // Derivative j sits in column j + 1, as column 0 belongs to the dependent. Only the number
        // of derivatives is read: their values have already been moved into the regression's
        // columns. The constant is left out for regressors because the caller has put a constant
        // term in front.
        for (size_t j = 0; j < data_.derivatives.size(); ++j) {
            if (regressorsOnly && static_cast<int>(j) == data_.constantIndex) continue;
            members.push_back({1 + static_cast<int>(j), data_.labels[j]});
        }
    }

    // The members one word stands for: @REGS, @GRADS, @GRAD(n), or a
    // series or expression of the page.
    bool Members(const std::string& word, std::vector<Member>& members) {
        if (word == "@REGS") {
            ListMembers(members);
            return true;
        }
        if (word == "@GRADS") {
            BaseMembers(members, false);
            return true;
        }
        if (FunctionName(word) == "@GRAD") {
            // The number counts from 1 and, with the dependent in column 0, is also the column
            // index: @GRAD(2) is column 2 with the label at index 1. Text that is not a number
            // reads as 0 and is refused with the range error.
            const int n = std::atoi(Inside(word).c_str());
            if (n < 1 || n > static_cast<int>(data_.derivatives.size())) {
                SetErrorWithChars(kErrorIllegalSpecification, "", word.c_str());
                return false;
            }
            members.push_back({n, data_.labels[static_cast<size_t>(n - 1)]});
            return true;
        }
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (!page) {
            SetError(kErrorNoWorkfile);
            return false;
        }
        series* found = IsPlainName(word) ? page->FindSeries(word.c_str(), false, true)
                                          : page->GetAutoSeries(word.c_str(), true, false, nullptr);
        if (!found) {
            // An error raised by the lookup itself is kept, as it says more than "not defined".
            if (!ErrorPending()) SetErrorWithChars(kErrorNotDefined, word.c_str(), "");
            return false;
        }
        const int count = page->ObservationCount();
        // The values are copied over the whole page, indexed by page observation like the
        // residuals, so that rows and lags address every column in the same way.
        std::vector<double> values(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t) values[static_cast<size_t>(t)] = found->Value(t);
        spec_.columns.push_back(std::move(values));
        members.push_back({static_cast<int>(spec_.columns.size()) - 1, word});
        return true;
    }

    // Works in three steps: take out @COMP, work out the list of words to keep, then turn the
    // remaining members into levels, squares and products. "@KEEP(X Y) @DROP(Y)" yields the lists
    // "X Y" and "Y", which leaves X. An empty inside, or @COMP alone, stands for @REGS.
    bool ExpandWhite(std::string inside) {
        bool compatible = false;
        const std::vector<std::string> words = SplitLabelWords(inside);
        if (std::find(words.begin(), words.end(), "@COMP") != words.end()) {
            compatible = true;
            inside = RemoveWord(inside, "@COMP");
        }
        std::string keep, drop;
        const size_t keepAt = inside.find("@KEEP"), dropAt = inside.find("@DROP");
        // Cuts the text after one keyword, up to the other keyword if that one follows, else to
        // the end. In "@KEEP(X Y) @DROP(Y)" the keywords start at 0 and 11, so keep takes
        // characters 5 to 10 and drop takes everything from 16. This makes the order of the two
        // keywords irrelevant.
        auto between = [&](size_t from, size_t length, size_t other) {
            const size_t start = from + length;
            return TrimmedBlanks(other != std::string::npos && other > from ? inside.substr(start, other - start)
                                                                             : inside.substr(start));
        };
        auto unwrap = [](std::string text) {
            text = TrimmedBlanks(text);
            if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
            return TrimmedBlanks(text);
        };
        if (keepAt != std::string::npos && dropAt != std::string::npos) {
            keep = unwrap(between(keepAt, 5, dropAt));
            drop = unwrap(between(dropAt, 5, keepAt));
        } else if (keepAt != std::string::npos) {
            keep = unwrap(between(keepAt, 5, std::string::npos));
        } else if (dropAt != std::string::npos) {
            keep = "@REGS";
            drop = unwrap(between(dropAt, 5, std::string::npos));
        } else {
            keep = TrimmedBlanks(inside);
            if (keep.empty()) keep = "@REGS";
        }
        for (const std::string& word : SplitLabelWords(drop)) keep = RemoveWord(keep, word);
        // A constant among the members would only produce repeats: its square is the constant
        // again and its products are the plain levels. The caller supplies the constant term
        // itself.
        keep = RemoveWord(keep, "(1)");
        keep = RemoveWord(keep, "C");
        const bool constant = data_.hasConstant;
        std::vector<Member> members;
        for (const std::string& word : SplitTopLevelWords(keep)) {
            // @REGS of the compatible form is the regressors even where the
            // standard form reads the gradients.
            if (word == "@REGS" && compatible) ListMembers(members);
            else if (word == "@REGS") BaseMembers(members, true);
            else if (!Members(word, members)) return false;
        }
        auto wrap = [](const std::string& label) { return IsPlainName(label) ? label : "(" + label + ")"; };
        const size_t m = members.size();
        if (weightColumn_ >= 0) return WeightedWhiteTerms(members, compatible, constant);
        // With a constant and cross terms, X and Y give X, X^2, X*Y, Y, Y^2. Starting j after i
        // forms each product once. Without cross terms the standard form gives only X^2 and Y^2,
        // and the compatible form adds the levels.
        for (size_t i = 0; i < m; ++i) {
            const Member& x = members[i];
            // The level is the product of a regressor with the constant, so the standard form
            // includes it only when cross terms are asked for and the equation has a constant.
            if (compatible || (cross_ && constant)) Add(Single(x));
            AuxiliaryTerm square;
            square.label = wrap(x.label) + "^2";
            square.factors = {x.column, x.column};
            Add(square);
            if (!cross_) continue;
            for (size_t j = i + 1; j < m; ++j) {
                AuxiliaryTerm product;
                product.label = wrap(x.label) + "*" + wrap(members[j].label);
                product.factors = {x.column, members[j].column};
                Add(product);
            }
        }
        return true;
    }

    // The White terms of a weighted equation, W its weights: with a
    // constant W^2; per member x^2*W^2, and x*W^2 with cross terms (the
    // compatible form x*W); cross products x*y*W^2. (The weights alone
    // never enter: the regression's constant stands for them.)
    bool WeightedWhiteTerms(const std::vector<Member>& members, bool compatible, bool constant) {
        auto wrap = [](const std::string& label) { return IsPlainName(label) ? label : "(" + label + ")"; };
        const std::string w = kHetWeightName, w2 = std::string("*") + kHetWeightName + "^2";
        const int wc = weightColumn_;
        auto term = [&](const std::string& label, std::vector<int> factors) {
            AuxiliaryTerm made;
            made.label = label;
            made.factors = std::move(factors);
            Add(made);
        };
        if (constant) term(w + "^2", {wc, wc});
        const size_t m = members.size();
        for (size_t i = 0; i < m; ++i) {
            const Member& x = members[i];
            if (compatible) term(wrap(x.label) + "*" + w, {x.column, wc});
            else if (cross_ && constant) term(wrap(x.label) + w2, {x.column, wc, wc});
            term(wrap(x.label) + "^2" + w2, {x.column, x.column, wc, wc});
            if (!cross_) continue;
            for (size_t j = i + 1; j < m; ++j)
                term(wrap(x.label) + "*" + wrap(members[j].label) + w2, {x.column, members[j].column, wc, wc});
        }
        return true;
    }

    // Both are references, so the regression and the data must outlive the builder. Expanding
    // changes the regression, adding terms and sometimes columns, and leaves the data untouched.
    AuxiliaryRegression& spec_;
    const ResidualTestData& data_;
    bool cross_ = true;
    int weightColumn_ = -1;
    bool white_ = false, arch_ = false, other_ = false, archSingle_ = false;
    int written_ = 0;
    // Index of the first list regressor in the regression's columns, or -1 until ListMembers has
    // appended them.
    int listBase_ = -1;
};

}  // namespace

// The entry point for commands and the menu: it refuses equations the test does not apply to,
// completes the specification, by dialog where possible, and hands it to
// RunHeteroskedasticityTest. A null result comes with an error, except after a cancelled dialog,
// where none is set here.
DenseTable* TestHeteroskedasticity(Equation& eq, const std::string& arguments, const OptionList& options, int kind) {
    if (ErrorPending()) return nullptr;
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const int method = eq.coarseMethod;
    // A range test over the method constants, so it depends on their order: a method placed
    // between these two is refused as well.
    if (method >= kMethodCensored && method <= kMethodQuantile) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    HetTestSpec spec;
    spec.Init(arguments, options, kind);
    // The menu's test, and HETTEST typed without regressors, ask for the
    // test in the dialog when someone can answer it.
    const bool ask = kind == -1 || (kind == 0 && TrimmedBlanks(arguments).empty() && spec.type < 3);
    if (ask && HasDialog("EQ_TEST_HET") && (kind == -1 || CanShowDialog())) {
        if (method == kMethodArch) spec.type = 3;
        HetTestDialogRecord record(eq, spec);
        if (RunDialog("EQ_TEST_HET", record) != kDialogOk) return nullptr;
    }
    // Validation comes after the dialog, so one check covers the specification on both paths.
    if (!spec.Validate()) return nullptr;
    if (TrimmedBlanks(spec.regressors).empty()) spec.regressors = "@REGS";
    return RunHeteroskedasticityTest(eq, spec);
}

// Builds the auxiliary regression, fits it and reports its statistics. The order matters: the
// columns must be in place before the words are expanded, and expansion must finish before the
// dependent is computed, because it can change the type. The caller's spec is updated with the
// type finally used.
DenseTable* RunHeteroskedasticityTest(Equation& eq, HetTestSpec& spec) {
    if (ErrorPending()) return nullptr;
    // The derivative columns move into the regression; the data keep their
    // count and labels.
    ResidualTestData data;
    if (!ReadResidualTestData(eq, data)) return nullptr;

    AuxiliaryRegression aux;
    aux.sampleText = eq.sampleText;
    aux.candidateRows = data.rows;
    aux.dropCollinear = true;
    // Column 0 the transformed residuals, then the base derivatives.
    std::vector<double> dependent(data.residuals.size(), NA);
    // Holds index 0 for the dependent, whose values depend on a type not yet settled. The
    // derivatives then start at column 1, which the builder relies on; the weights follow them,
    // and columns added during expansion come last.
    aux.columns.push_back({});
    for (std::vector<double>& column : data.derivatives) aux.columns.push_back(std::move(column));
    AuxiliaryTerm constant;
    constant.label = "C";
    aux.terms.push_back(constant);

    // A weighted equation's residuals are tested as its estimation
    // weighted them, and its weights enter the test regressors.
    const bool weighted = !data.weights.empty();
    int weightColumn = -1;
    if (weighted) {
        // The weights are copied, not moved, because the residual loop below still reads them.
        weightColumn = static_cast<int>(aux.columns.size());
        aux.columns.push_back(data.weights);
    }
    const char* const* dependentNames = weighted ? kHetWeightedDependentNames : kHetDependentNames;
    aux.dependentName = dependentNames[spec.type];
    HetRegressorBuilder builder(aux, data, spec.cross, weightColumn);
    if (!builder.Expand(spec.regressors)) return nullptr;
    // Only the default type turns into White; Harvey or Glejser with White regressors keeps its
    // own dependent. Types 0 and 4 share the dependent and the scale, so this changes just the
    // title. A pure single-count @ARCH, in contrast, overrides every type.
    if (builder.WhiteOnly() && spec.type == 0) spec.type = 4;
    if (builder.ArchOnly()) spec.type = 3;
    aux.dependentName = dependentNames[spec.type];
    // Brings the labels of the lagged dependent in line with the final type. Glejser typed with
    // "@ARCH(2)" starts as ARESID(-1) and ARESID(-2), and ends as RESID^2(-1) and RESID^2(-2), or
    // the weighted names.
    for (AuxiliaryTerm& term : aux.terms)
        if (term.lag > 0 && term.factors.size() == 1 && term.factors[0] == 0)
            term.label = aux.dependentName + "(-" + std::to_string(term.lag) + ")";

    for (int t : data.rows) {
        const double e = data.residuals[static_cast<size_t>(t)] * (weighted ? data.weights[static_cast<size_t>(t)] : 1.0);
        double value = e * e;
        if (spec.type == 1) {
            // The log of a zero residual has no value: the test cannot be
            // formed rather than run on a missing row.
            if (e == 0) {
                SetError(kErrorLogNonPositive);
                return nullptr;
            }
            value = std::log(e * e);
        } else if (spec.type == 2) {
            value = std::fabs(e);
        }
        dependent[static_cast<size_t>(t)] = value;
    }
    aux.columns[0] = std::move(dependent);

    AuxiliaryResult fit;
    if (!FitAuxiliaryRegression(aux, fit)) return nullptr;
    Equation& test = *fit.equation;
    if (fit.droppedTerms > 0) test.estimates->AddNote("Collinear test regressors dropped from specification");

    const SummaryStatList& stats = test.estimates->statistics;
    const double n = stats.GetStat(16), r2 = stats.GetStat(0), f = stats.GetStat(10), k = stats.GetStat(15);
    const double sd = stats.GetStat(3), ssr = stats.GetStat(6);
    // The explained sum of squares, as the total about the mean less the residual sum. With a
    // standard deviation of 2, 11 observations and a residual sum of 30 it is 4 * 10 - 30 = 10.
    const double ess = sd * sd * (n - 1) - ssr;
    const double s = eq.estimates->statistics.GetStat(4);
    // The scale is the variance the dependent has under normal errors with standard deviation s: 2
    // s^4 for e^2, trigamma(1/2), about 4.93, for log e^2, and (1 - 2/pi) s^2 for |e|. With s = 2
    // the first is 32 and the last about 1.45. Here s comes from the tested equation, not the
    // auxiliary one. ARCH has no scale, so its third statistic stays missing.
    double scale = NA;
    if (spec.type == 0 || spec.type == 4) scale = 2 * s * s * s * s;
    else if (spec.type == 1) scale = Trigamma(0.5);
    else if (spec.type == 2) scale = (1 - 2 / kPi) * s * s;
    TestReport report;
    report.statistic1 = f;
    report.statistic2 = n * r2;
    report.observations = static_cast<int>(n);
    report.unrestrictedCount = static_cast<int>(k);
    // Under the null only the constant remains, so the number of restrictions is k - 1.
    report.restrictedCount = 1;
    report.title = std::string("Heteroskedasticity Test: ") + kHetTestNames[spec.type];
    report.label2 = "Obs*R-squared";
    report.label3 = "Scaled explained SS";
    report.statistic3 = !IsMissing(scale) && scale > 0 ? ess / scale : NA;
    report.statistic4 = NA;
    return ReportTestStatistics(test, report);
}

// --- the Breusch-Godfrey test --------------------------------------------------------------

DenseTable* TestSerialCorrelationLM(Equation& eq, const OptionList& options, const std::string& arguments) {
    if (ErrorPending()) return nullptr;
    const int method = eq.coarseMethod;
    if (method != kMethodLS && method != kMethodTSLS && method != kMethodStepwise) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const bool formula = SpecificationAssignmentSign(eq.specification) != std::string::npos;
    if (formula && eq.specification.find('[') != std::string::npos) {
        SetError(kErrorListOrNoArmaRequired);
        return nullptr;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // A negative result ends the test, and 0 means that no lag count was given. A dialog answer
    // below 1 is raised to 1 further down.
    int p = NumericTestArgument(options, arguments);
    if (p < 0) return nullptr;
    if (p == 0) {
        // Typed without a lag count: asked for, starting from 2.
        p = 2;
        if (HasDialog("LagSpec") && CanShowDialog()) {
            LagCountRecord lags;
            lags.value = p;
            if (RunDialog("LagSpec", lags) != kDialogOk) return nullptr;
            p = lags.value;
        }
    }
    if (p < 1) p = 1;

    ResidualTestData data;
    if (!ReadResidualTestData(eq, data)) return nullptr;
    AuxiliaryRegression aux;
    aux.dependentName = "RESID";
    aux.sampleText = eq.sampleText;
    aux.candidateRows = data.rows;
    // Collinear lags and regressors are a singular test, not a smaller one.
    aux.dropCollinear = false;
    // A weighted equation's rows, lags of its residuals included, are
    // weighted as its estimation weighted them.
    aux.rowWeights = data.weights;
    // The residuals go in unweighted because rowWeights applies the weights to the whole row. The
    // heteroskedasticity test multiplies them in itself. Column 0 serves both as the dependent and
    // as the source of the lags.
    aux.columns.push_back(data.residuals);
    for (size_t j = 0; j < data.derivatives.size(); ++j) {
        aux.columns.push_back(std::move(data.derivatives[j]));
        AuxiliaryTerm term;
        term.label = data.labels[j];
        // The constant of a linear list gets no factors, which makes it a term of ones. In other
        // equations the derivative at that position is used like the rest.
        if (static_cast<int>(j) != data.constantIndex || !data.linearList) term.factors = {static_cast<int>(j + 1)};
        aux.terms.push_back(term);
    }
    // Names are appended in the order of the terms, the equation's own coefficients first and then
    // CX(1) to CX(p), so that names and terms stay aligned.
    aux.coefficientNames = eq.coefficientListText ? *eq.coefficientListText : std::string();
    for (int i = 1; i <= p; ++i) {
        // Lags before the first estimation row, and missing ones inside the
        // rows, read as zero so that the regression keeps every row.
        AuxiliaryTerm term;
        term.label = "RESID(-" + std::to_string(i) + ")";
        term.factors = {0};
        term.lag = i;
        term.zeroMissing = true;
        aux.terms.push_back(term);
        aux.coefficientNames += " CX(" + std::to_string(i) + ")";
    }
    AuxiliaryResult fit;
    if (!FitAuxiliaryRegression(aux, fit)) return nullptr;
    Equation& test = *fit.equation;
    test.estimates->AddNote(std::string("Presample") + (fit.interiorMissing ? " and interior" : "") +
                            " missing value lagged residuals set to zero.");
    if (!data.weights.empty()) test.estimates->AddNote("Weight series: " + WeightSeriesName(eq));
    // Statistic 18 of the test equation tells whether its sample line reads
    // as adjusted.
    test.estimates->statistics.SetStat(test.estimates->Note(0).find(" (adjusted)") != std::string::npos ? 1 : 0,
                                       18);

    const SummaryStatList& stats = test.estimates->statistics;
    const double n = stats.GetStat(16), kT = stats.GetStat(15);
    const double ssr2B = eq.estimates->statistics.GetStat(17), ssr2T = stats.GetStat(17), ssrT = stats.GetStat(6);
    // The F statistic compares the sums of squares without and with the lags. With n = 50, kT = 5,
    // p = 2, sums of 120 and 100, and ssrT = 100, it is 45 * 20 / (2 * 100) = 4.5. A value that is
    // not positive is reported as missing, as is the F of a two-stage least squares equation.
    double f = (n - kT) * (ssr2B - ssr2T) / (p * ssrT);
    if (IsMissing(f) || !(f > 0) || method == kMethodTSLS) f = NA;
    const double r2 = stats.GetStat(0);
    double lm = n * r2;
    // R-squared can be negative when the regression has no constant. The negated comparison also
    // catches a value that is not a number, so the statistic is reported as 0 in both cases.
    if (!(lm > 0)) lm = 0;
    TestReport report;
    report.statistic1 = f;
    report.statistic2 = lm;
    report.observations = static_cast<int>(n);
    report.unrestrictedCount = static_cast<int>(kT);
    // The lags are the restrictions, so the restricted model has p coefficients fewer.
    report.restrictedCount = static_cast<int>(kT) - p;
    report.title = "Breusch-Godfrey Serial Correlation LM Test:";
    report.label2 = "Obs*R-squared";
    report.statistic3 = report.statistic4 = NA;
    return ReportTestStatistics(test, report);
}

// Tells whether each word that is neither C nor starts with @ names a series or a usable
// expression. Words starting with @ pass without a lookup. Without a page the answer is false only
// once a word needs looking up, so "C @REGS" still passes.
bool CheckHetRegressorWords(const std::string& text) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    for (const std::string& word : SplitTopLevelWords(UpperAscii(text))) {
        if (word == "C" || word[0] == '@') continue;
        if (!page) return false;
        series* found = IsPlainName(word) ? page->FindSeries(word.c_str(), false, false)
                                          : page->GetAutoSeries(word.c_str(), false, false, nullptr);
        if (!found) {
            // The failed lookup may have left an error pending; it is cleared because the caller
            // receives the answer as the return value alone.
            ClearErrorExceptBreak();
            return false;
        }
    }
    return true;
}
