// The bivariate normal distribution function of two standard normal
// variables with correlation rho, by Genz's method (Gauss-Legendre
// quadrature of Drezner and Wesolowsky's integral, with the asymptotic
// expansion for |rho| >= 0.925).
#pragma once

// P(X < x, Y < y). NA (no error) when an argument is NA or rho is not
// strictly between -1 and 1. Accurate to about 1e-15 absolute.
double BivariateNormalCdf(double x, double y, double rho);

// P(X > h, Y > k), the upper-orthant probability the quadrature computes.
double BivariateNormalUpper(double h, double k, double rho);
