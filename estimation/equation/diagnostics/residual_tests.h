// The heteroskedasticity tests' specification and the pieces of their
// regressor language that the dialog and wizard validate with. The tests
// themselves are declared with the other specification tests
// (specification_tests.h).
//
// Regressor words (upper-cased before expansion): @REGS the base
// regressors without C (the derivatives for a specification that is no
// list), @GRADS every derivative, @GRAD(n) the n-th, @WHITE(list) the White
// terms of a list (@KEEP, @DROP, @COMP inside), @ARCH(lags) lagged
// dependent terms (one count n for lags 1..n, else from-to pairs), C the
// constant (always there), and any series or expression of the page.
#pragma once

#include <string>
#include <vector>

class DenseTable;
class Equation;
struct OptionList;

struct HetTestSpec {
    // 0 Breusch-Pagan-Godfrey, 1 Harvey, 2 Glejser, 3 ARCH, 4 White.
    int type = 0;
    int lags = 1;
    bool cross = true;
    std::string regressors;

    // kind 3 ARCHTEST (the option the lag count), 4 WHITE (options "C" and
    // "@COMP"), 0 HETTEST (options TYPE= or TEST= or METHOD=, LAGS=, C).
    void Init(const std::string& arguments, const OptionList& options, int kind);
    void ParseOptions(const OptionList& options);
    // Error 713 for an ARCH test of fewer than one lag.
    bool Validate() const;
};

// Runs the test the specification describes on an estimated equation.
DenseTable* RunHeteroskedasticityTest(Equation& eq, HetTestSpec& spec);

// The blank-separated words of a text, a parenthesis keeping its blanks.
std::vector<std::string> SplitTopLevelWords(const std::string& text);
// The list upper-cased without any blank-delimited occurrence of the word.
std::string RemoveWord(const std::string& list, const std::string& word);
// The lags of the text inside "@ARCH(": error 713 for no words, an odd
// number of bounds or a bound below 1. singleCount: one count was given.
bool ExpandArchLags(const std::string& inside, std::vector<int>& lags, bool& singleCount);
// A plain object name: a letter or "_" first, then letters, digits and "_".
bool IsPlainName(const std::string& text);
// Whether every word of a regressor text that is no keyword names a series
// or expression of the current page; no error is left behind.
bool CheckHetRegressorWords(const std::string& text);
