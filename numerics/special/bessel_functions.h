// The modified Bessel functions of real order nu >= 0 and positive
// argument: I_nu(x) of the first kind and K_nu(x) of the second, optionally
// exponentially scaled (e^-x I_nu(x), e^x K_nu(x)).
#pragma once

// I_nu(x) or K_nu(x) (kind 'I' or 'K'), scaled when `scaled` is nonzero.
// NA when an error is pending or nu is missing; nu < 0 and x <= 0 give NA
// with error 603; an unscaled I beyond x = 709, a scaled one beyond
// x = 10000, or a K that overflows give NA with error 63.
double BesselFunction(double nu, double x, int scaled, char kind);
inline double BesselI(double nu, double x, int scaled) { return BesselFunction(nu, x, scaled, 'I'); }
inline double BesselK(double nu, double x, int scaled) { return BesselFunction(nu, x, scaled, 'K'); }
