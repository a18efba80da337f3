// The bodies of the functions that read more than one value per call:
// statistics across the members of a group at one observation (row
// functions), over a window of observations of one or two series (moving
// windows), and the annuity calculations.
#pragma once

#include <cstdint>

class RPNequation;

// The longest window a moving statistic or a lag polynomial takes.
constexpr int kMaxWindowLength = 1200;

// A row statistic (OP_COLUMNS to OP_RSUMSQ, OP_RVALCOUNT with value) of the member
// values at one observation (NA where a member has none).
double RowFunction(int32_t opcode, const double* values, int count, double value);

// A moving statistic of one series (OP_MOVSTDEV to OP_MNAS) at obs: the window of n
// observations ending at obs + lag of the series of slot `slot`. n is
// truncated toward zero; n <= 0 or a window that lost all observations
// gives NA; n above kMaxWindowLength gives NA with error 421.
double WindowFunction(int32_t opcode, RPNequation* equation, int slot, int obs, double n);

// The moving statistics that slide (@MOVAV, @MOVSUM, the variances and
// standard deviations, @MOVMAX, @MOVMIN, and their shrinking forms @MAV ...
// with @MOBS and @MNAS) of the observations first ... first + count - 1
// into out, as WindowFunction gives them one by one;
// false, nothing set, for another opcode, a window longer than
// kMaxWindowLength, or windows it cannot slide (panel pages, a formula
// that writes the series it windows).
bool IsSlidingWindowOpcode(int32_t opcode);
bool WindowBlock(int32_t opcode, RPNequation* equation, int slot, int first, int count, double n, double* out);

// Forgets the window a pass over observations keeps between calls; to be
// called when series data change other than through a new evaluation.
void ResetSlidingWindow();

// Declares a pass over observations during which no series that a formula
// reads changes except its target: while it lives, strict moving windows
// compute the results of the observations ahead of the one asked for.
class SlidingPassScope {
public:
    SlidingPassScope();
    ~SlidingPassScope();
    SlidingPassScope(const SlidingPassScope&) = delete;
    SlidingPassScope& operator=(const SlidingPassScope&) = delete;
};

// A moving statistic of two series (OP_MOVCOV to OP_MINNER), value k of one window
// paired with value k of the other.
double WindowFunction2(int32_t opcode, RPNequation* equation, int slotX, int slotY, int obs, double n);

// Annuities: r the rate per period, n the number of periods, type nonzero
// for payments at the beginning of each period.
double AnnuityPV(double r, double n, double pmt, double fv, double type);
double AnnuityPMT(double r, double n, double pv, double fv, double type);
double AnnuityFV(double r, double n, double pmt, double pv, double type);
double AnnuityNPER(double r, double pmt, double pv, double fv, double type);
// The rate that makes the annuity residual zero, by the scalar root finder
// from 0.1 or -0.1; NA when it finds none.
double AnnuityRATE(double n, double pmt, double pv, double fv, double type);
