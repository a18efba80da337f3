// Critical values of the Johansen statistics: the Osterwald-Lenum (1992)
// tables built in, and the simulated asymptotic quantiles of the table file
// johtab.bin with their critical values and p-values by MacKinnon's local
// regression.
#pragma once

#include <string>

struct VarMatrix;

constexpr int kJohansenTableRows = 221;
constexpr long kJohansenTableBlockBytes = kJohansenTableRows * 16;
constexpr long kJohansenTableFileSize = 120 * kJohansenTableBlockBytes;

// The built-in value of a trend case (0-4) and n - r (1-11) at level 1 or
// 5 (percent) of the trace or maximum-eigenvalue test; NA outside them.
double OsterwaldLenumValue(int trendCase, int nMinusR, int level, bool trace);

// The order of the simulated tables: A 0, C 1, E 2, B 3, D 4 (any other
// code is C's).
int JohansenTableCase(int trendCase);
// The block index of n - r, kind (1 maximum eigenvalue, 2 trace) and table
// case.
int JohansenTableBlock(int nMinusR, int kind, int tableCase);

// The folder johtab.bin is read from in place of the program's (an empty
// text restores it), and the full path read.
void SetJohansenTableFolder(const std::string& folder);
std::string JohansenTablePath();

// The block's 221 quantiles and their standard errors, element 0 first.
// Arguments out of range: internal error 500 "input error!"; a file that
// cannot be opened or is shorter than its layout: error 46 with the path.
// False on failure.
bool ReadCointegrationBlock(int nMinusR, int kind, int tableCase, double* quantiles, double* errors);

// mode 1: the critical value of size x; mode 2: the p-value of statistic x
// (n - r 1-12, kind 1 maximum eigenvalue or 2 trace). NA on any failure; a
// size outside [0.0001, 0.9999] is error 998.
double JohansenPValue(int nMinusR, int kind, int trendCase, int mode, double x);

// The rank the built-in tables indicate at level 1 or 5 for the statistics
// of ComputeStatistics: the first r not rejected. A hypothesis without a
// critical value ends the count there, as no test was made.
int CountRankOL(const VarMatrix& statistics, int n, int trendCase, int level, bool trace);
