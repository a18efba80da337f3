// RPNSpecialFunction: one whole-sample, by-category or cumulative statistic
// or rank function inside a formula. It reads its arguments once, computes
// over a sample either one number or one value per observation, and the
// code reads that result through OP_PUSH_OBJREF at the current observation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/vstring.h"

class RPNequation;
class nobject;

class RPNSpecialFunction {
public:
    RPNSpecialFunction(int32_t token, int lag) : token_(token), lag_(lag) {}
    // A copy whose reads are moved by shift observations (inline copies of
    // formulas with lags).
    RPNSpecialFunction* CopyWithShift(int shift) const;

    // Splits the call group, checks the arguments and computes the result
    // over the sample; false with the error pending. word is the function as
    // written, for messages.
    bool Setup(const vstring& group, const vstring& word);
    bool Compute();

    // The value at obs: the result series at obs + lag (NA outside the
    // page), or the scalar result.
    double ValueAt(int obs) const;
    // The text at obs of a text-valued result (@MAP, @UNMAPTXT): the result
    // at obs + lag, the empty text outside the page.
    const std::string& TextAt(int obs) const;

    int32_t Token() const { return token_; }

    // Adds to out (once each) the objects the arguments of every special
    // function of the equation name, or for an argument that is an
    // expression the series it reads; arguments that do not compile add
    // nothing and leave no error. A formula that holds @MEAN(Z) depends on Z.
    static void CollectDependencies(const RPNequation& equation, std::vector<nobject*>& out);
    // Computes every special function of the equation again, in order,
    // stopping at the first error (left pending): their sources may have
    // changed since the formula was compiled.
    static bool ComputeAll(RPNequation& equation);
    // Writes into the equation's text the sample that each of its special
    // functions took from the page, as the call's last argument, so that
    // the stored formula keeps meaning what it meant when it was written
    // (@MEAN(X) made while the sample is 1 6 is stored as @MEAN(X,"1 6")).
    static void WriteFrozenSamples(RPNequation& equation);

private:
    bool ComputeWholeSample();
    bool SetupValueMap();
    bool ComputeValueMap();
    bool ComputeElement();
    bool ComputeByCategory();
    bool ComputeCumulative();
    bool ComputeRanks();
    // The values of an argument (a series or an expression) at every page
    // observation; false with the error pending.
    bool ArgumentValues(const vstring& text, std::vector<double>& values);
    // Which observations the statistic uses: the sample text ("@ALL") or the
    // page's current sample.
    bool SampleMask(std::vector<unsigned char>& mask);
    // Takes the page's current sample as the sample of its own when the
    // call names none (error 1712 for a sample built on a condition).
    bool FreezeSample();

    int32_t token_;
    int lag_;
    double scalar_ = 0;
    bool hasSeries_ = false;
    std::vector<double> series_;
    // The result of the text-valued functions, one text per observation.
    std::vector<std::string> texts_;
    std::vector<vstring> arguments_;
    vstring sampleText_;
    bool frozen_ = false;
    // The page's sample was taken as the call's own.
    bool frozeFromPage_ = false;
    // The word and its parenthesised group as written.
    vstring callText_;
};
