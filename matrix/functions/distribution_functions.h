// The command language's distribution and special functions by function
// code, as matrix objects and the statement evaluator evaluate them: the
// distributions library's dispatch (numerics/dispatch), which sits below
// this layer and is called directly. A test can stand a table of its own in
// for the dispatch while a DistributionFunctionStandIn lives.
#pragma once

// The function of the code with 0 to 4 numeric arguments; NA for missing or
// invalid arguments; an unknown code raises error 281. Four arguments: only
// the derivative of the incomplete beta function (code 711) is known.
double EvalDistFunction0(int code);
double EvalDistFunction1(int code, double a);
double EvalDistFunction2(int code, double a, double b);
double EvalDistFunction3(int code, double a, double b, double c);
double EvalDistFunction4(int code, double a, double b, double c, double d);

// The function code of "@BETAINCDER", the one function of four arguments.
constexpr int kBetaIncDerCode = 711;

// The evaluators a test puts in place of the dispatch; a null entry gives NA.
struct DistributionFunctionTable {
    double (*Eval0)(int code) = nullptr;
    double (*Eval1)(int code, double a) = nullptr;
    double (*Eval2)(int code, double a, double b) = nullptr;
    double (*Eval3)(int code, double a, double b, double c) = nullptr;
    double (*Eval4)(int code, double a, double b, double c, double d) = nullptr;
};

// For its lifetime every EvalDistFunction goes to the table given (copied)
// instead of the dispatch; the one in place before comes back when it ends.
// Stand-ins nest; no library code makes one.
class DistributionFunctionStandIn {
public:
    explicit DistributionFunctionStandIn(const DistributionFunctionTable& table);
    ~DistributionFunctionStandIn();
    DistributionFunctionStandIn(const DistributionFunctionStandIn&) = delete;
    DistributionFunctionStandIn& operator=(const DistributionFunctionStandIn&) = delete;

private:
    DistributionFunctionTable table_;
    const DistributionFunctionTable* previous_;
};
