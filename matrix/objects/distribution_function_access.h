// The hook through which matrix objects evaluate a function of the command
// language by its code. It starts out as the distributions library's
// dispatch by code (numerics/dispatch); tests register fakes
// (RegisterDistributionFunctionAccess), and an access with null entries
// gives NA for every evaluation. Functions that matrix code names itself
// (the chi-square probability, the derivative of the incomplete beta) it
// calls directly.
#pragma once

struct DistributionFunctionAccess {
    // The function of the code with 0 to 3 numeric arguments; NA for missing
    // or invalid arguments; an unknown code raises error 281.
    double (*Eval0)(int code) = nullptr;
    double (*Eval1)(int code, double a) = nullptr;
    double (*Eval2)(int code, double a, double b) = nullptr;
    double (*Eval3)(int code, double a, double b, double c) = nullptr;
    // Four arguments: only the derivative of the incomplete beta function
    // (code 711) is known.
    double (*Eval4)(int code, double a, double b, double c, double d) = nullptr;
};
void RegisterDistributionFunctionAccess(const DistributionFunctionAccess& access);
const DistributionFunctionAccess& GetDistributionFunctionAccess();

// Evaluations through the registered functions; NA where an entry is null.
double EvalDistFunction0(int code);
double EvalDistFunction1(int code, double a);
double EvalDistFunction2(int code, double a, double b);
double EvalDistFunction3(int code, double a, double b, double c);
double EvalDistFunction4(int code, double a, double b, double c, double d);

// The function code of "@BETAINCDER", the one function of four arguments.
constexpr int kBetaIncDerCode = 711;
