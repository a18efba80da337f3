// The command language's distribution and special functions by function
// code: one entry point per number of arguments, which the statement
// evaluator and the element-wise matrix functions reach through the matrix
// layer's EvalDistFunction calls. Arguments stand in the order the user
// wrote them; NA and domain errors are the called function's business. A
// code an entry point does not know sets error 281 "Bad distribution
// requested" and gives NA.
#pragma once

double DistributionFunction0(int code);
double DistributionFunction1(int code, double x);
double DistributionFunction2(int code, double x, double y);
double DistributionFunction3(int code, double x, double y, double z);
// Only 711, the derivative of the incomplete beta, takes four.
double DistributionFunction4(int code, double x, double y, double z, double w);
