// libFuzzer target of the formula code generator: every input spells a
// random formula (its bytes choose the terms, operators, functions, constants
// and lags up to 1200 either way), which is compiled on a page of 100
// observations whose series are bound shorter than the page, and evaluated at
// every observation by the interpreter and by the generated code's checking
// and main entries. The two must give the same bits and the same error, and
// neither may read outside the series' buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "fuzz/fuzz_startup.h"

namespace {

constexpr int kPage = 100;

class Spelling {
public:
    Spelling(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::string Formula() { return Expression(0); }

private:
    int Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Lag() {
        const int high = Next(), low = Next();
        int lag = ((high << 8) | low) % 2401 - 1200;
        if (high < 128) lag %= 8;  // mostly short lags
        return lag == 0 ? "" : "(" + std::to_string(lag) + ")";
    }
    std::string Leaf() {
        static const char* const kConstants[] = {"0", "1", "-1", "2", "0.5", "1E308", "NA", "1000", "-0", "3"};
        const int choice = Next() % 6;
        if (choice < 3) return std::string(1, "XYZ"[choice]) + Lag();
        if (choice == 3) return kConstants[Next() % 10];
        if (choice == 4) return "C(" + std::to_string(1 + Next() % 3) + ")";
        return "@OBSNUM";
    }
    std::string Expression(int depth) {
        if (depth > 6 || at_ >= size_) return Leaf();
        static const char* const kBinary[] = {"+", "-", "*", "/", "^", ">", "<", "=", "<>", ">=", "<=", " AND ", " OR "};
        static const char* const kUnary[] = {"LOG", "EXP", "ABS", "SQR", "@ISNA", "@INV", "LOG10", "-", "NOT ", "@FLOOR"};
        const int choice = Next() % 8;
        switch (choice) {
        case 0: case 1: case 2:
            return "(" + Expression(depth + 1) + kBinary[Next() % 13] + Expression(depth + 1) + ")";
        case 3:
            return std::string(kUnary[Next() % 10]) + "(" + Expression(depth + 1) + ")";
        case 4:
            return "@NAN(" + Expression(depth + 1) + ", " + Expression(depth + 1) + ")";
        case 5:
            return "@RECODE(" + Expression(depth + 1) + ", " + Expression(depth + 1) + ", " + Expression(depth + 1) + ")";
        case 6: {
            const int which = Next() % 3;
            if (which == 0) return "@EQNA(" + Expression(depth + 1) + ", " + Expression(depth + 1) + ")";
            if (which == 1) return "@LOGX(" + Expression(depth + 1) + ", " + Expression(depth + 1) + ")";
            return "@MOVAV(X, " + std::to_string(1 + Next() % 5) + ")";
        }
        default:
            return Leaf();
        }
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Outcome of one evaluation: the bits and the error left.
struct Outcome {
    uint64_t bits;
    int code;
    std::string subject, detail;
};

Outcome Observe(RPNEvaluator evaluator, RPNequation& eq, int obs) {
    ClearError();
    Outcome o{DoubleBits(evaluator(&eq, obs)), ErrorCode(), CurrentError().subject.c_str(),
              CurrentError().detail.c_str()};
    ClearError();
    return o;
}

void Compare(const Outcome& a, const Outcome& b, const std::string& text, int obs, const char* entry) {
    if (a.bits == b.bits && a.code == b.code && a.subject == b.subject && a.detail == b.detail) return;
    std::fprintf(stderr, "%s differs at %d for %s: %llx/%d \"%s\" \"%s\" against %llx/%d \"%s\" \"%s\"\n", entry, obs,
                 text.c_str(), static_cast<unsigned long long>(a.bits), a.code, a.subject.c_str(), a.detail.c_str(),
                 static_cast<unsigned long long>(b.bits), b.code, b.subject.c_str(), b.detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartCommandLayersQuietly();
        ExecuteCommandText("WFCREATE U 100", false);
        ExecuteCommandText("SERIES X = @OBSNUM / 7 - 3", false);
        ExecuteCommandText("SERIES Y = @RECODE(@OBSNUM = 50, NA, @OBSNUM * 0.5 - 20)", false);
        ExecuteCommandText("SERIES Z = @RECODE(@OBSNUM = 30, 0, 1 / (@OBSNUM - 60.5))", false);
        ExecuteCommandText("COEF(3) C", false);
        ExecuteCommandText("C(1) = 1.5", false);
        ExecuteCommandText("C(2) = -2", false);
        ClearError();
        SetNativeCodeEnabled(true);
        return true;
    }();
    (void)started;
    if (size == 0) return 0;
    const std::string text = Spelling(data + 1, size - 1).Formula();
    ClearError();
    RPNequation eq;
    eq.Compile(text.c_str(), kCompileResultDecidesKind);
    if (ErrorPending() || !eq.PrepareEvaluation(true)) {
        ClearError();
        return 0;
    }
    // The series are bound shorter than the page: each reads a copy of its
    // first values of exactly that length.
    const int shortLength = 40 + data[0] % 61;
    std::vector<std::unique_ptr<double[]>> copies;
    for (SeriesSlot& slot : eq.series) {
        if (!slot.data || slot.operand) continue;
        const int length = std::min(slot.length, shortLength);
        copies.emplace_back(new double[static_cast<size_t>(length)]);
        std::memcpy(copies.back().get(), slot.data, sizeof(double) * static_cast<size_t>(length));
        slot.data = copies.back().get();
        slot.length = length;
        eq.observationLimit = std::min(eq.observationLimit, length);
    }
    // The range entry packed four, two or one observation at a time.
    SetNativePackedLanes(1 << (data[0] / 61 % 3));
    eq.SelectEvaluator(true);
    if (!eq.TranslateNativeCode()) {
        ClearError();
        return 0;
    }
    for (int obs = 0; obs < kPage; ++obs)
        Compare(Observe(eq.native->checking, eq, obs), Observe(RPNEvaluate, eq, obs), text, obs, "checking entry");
    eq.SelectEvaluator(false);
    for (int obs = 0; obs < kPage; ++obs) {
        if (!eq.ObsWithinBounds(obs)) continue;
        Compare(Observe(eq.native->main, eq, obs), Observe(RPNEvaluate, eq, obs), text, obs, "main entry");
    }
    // The range entry over the observations whose reads all exist, call by
    // call as an assignment makes them: each stops after an observation
    // that leaves an error, and must have stopped where the interpreter's
    // first error is. Then once more one observation at a time, as for a
    // recursion (the scalar loop at every observation).
    for (int sequential = 0; sequential < 2 && eq.native->range; ++sequential) {
        eq.native->bindings.sequential = sequential;
        const int low = std::max(0, -eq.native->smallestLag);
        const int high = eq.observationLimit - 1 - std::max(0, eq.native->largestLag);
        std::vector<double> out(static_cast<size_t>(kPage), 0.0);
        for (int next = low; next <= high;) {
            ClearError();
            const int stop = eq.native->range(&eq, next, high, out.data() + next);
            const Outcome ranged{0, ErrorCode(), CurrentError().subject.c_str(), CurrentError().detail.c_str()};
            ClearError();
            if (stop <= next || stop > high + 1) {
                std::fprintf(stderr, "range entry from %d stopped at %d for %s\n", next, stop, text.c_str());
                std::abort();
            }
            for (int obs = next; obs < stop; ++obs) {
                Outcome reference = Observe(RPNEvaluate, eq, obs);
                Outcome got = reference;
                got.bits = DoubleBits(out[static_cast<size_t>(obs)]);
                // Only the observation it stopped after left an error.
                if (obs + 1 == stop) {
                    got.code = ranged.code;
                    got.subject = ranged.subject;
                    got.detail = ranged.detail;
                } else if (reference.code != 0) {
                    got.code = 0;
                }
                Compare(got, reference, text, obs, "range entry");
            }
            if (stop <= high && ranged.code == 0) {
                std::fprintf(stderr, "range entry stopped at %d without an error for %s\n", stop, text.c_str());
                std::abort();
            }
            next = stop;
        }
    }
    ClearError();
    return 0;
}
