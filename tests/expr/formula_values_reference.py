#!/usr/bin/python3
"""Independent values of the formula table in formula_values_test.cpp.

Each formula is written again with numpy on the same data, with the formula
rules spelled out here rather than taken from the program:
  - NA is NaN; every value that is NaN or infinite counts as NA;
  - arithmetic with an NA operand gives NA; a / 0 gives NA; LOG of x <= 0,
    SQR of x < 0 and a negative base to a non-integer power give NA; a final
    infinite value gives NA;
  - comparisons give NA when either side is NA; X = NA and X <> NA test for NA;
  - AND is 0 when either side is a non-NA 0, else NA when either is NA, else 1;
    OR is 1 when either side is a non-NA non-zero, else NA when either is NA,
    else 0; NOT binds tighter than a comparison (NOT X > 1 is (NOT X) > 1);
  - unary minus binds weaker than "^" (-X^2 is -(X^2)); "^" is left
    associative; lags reaching outside the data give NA;
  - @RECODE(c, a, b) is NA when c is NA, else a when c <> 0, else b;
  - @LAG(e, k) is e at obs - k; D(e) is e - e(-1); DLOG(e) is LOG(e) - LOG(e(-1)),
    for expressions e as for series.
Run: /usr/bin/python3 tests/expr/formula_values_reference.py
"""
import numpy as np
from scipy.stats import norm

nan = np.nan
X = np.array([1.5, -2, 0, 4, nan, 0.25, 3, 10])
Y = np.array([2, 2, -1, nan, 5, 0.5, 3, -4])
Z = np.array([0.5, 1, 2, 0, -3, 4, nan, 1])
n = len(X)

def na(v):
    v = np.asarray(v, dtype=float)
    return np.where(np.isfinite(v), v, nan)

def lag(v, k):  # value at obs + k, NA outside
    out = np.full(n, nan)
    for t in range(n):
        if 0 <= t + k < n:
            out[t] = v[t + k]
    return out

def div(a, b):
    with np.errstate(all="ignore"):
        return na(np.where(b == 0, nan, a / b))

def log(a):
    with np.errstate(all="ignore"):
        return na(np.where(a > 0, np.log(np.where(a > 0, a, 1)), nan))

def sqr(a):
    with np.errstate(all="ignore"):
        return na(np.where(a >= 0, np.sqrt(np.where(a >= 0, a, 0)), nan))

def pw(a, b):
    with np.errstate(all="ignore"):
        return na(np.power(a, b))

def cmp(a, b, f):
    a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    return np.where(np.isnan(a) | np.isnan(b), nan, f(a, b).astype(float))

def land(a, b):
    a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    zero = ((~np.isnan(a)) & (a == 0)) | ((~np.isnan(b)) & (b == 0))
    return np.where(zero, 0.0, np.where(np.isnan(a) | np.isnan(b), nan, 1.0))

def lor(a, b):
    a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    one = ((~np.isnan(a)) & (a != 0)) | ((~np.isnan(b)) & (b != 0))
    return np.where(one, 1.0, np.where(np.isnan(a) | np.isnan(b), nan, 0.0))

def lnot(a):
    return np.where(np.isnan(a), nan, (a == 0).astype(float))

def recode(c, a, b):
    c, a, b = np.broadcast_arrays(np.asarray(c, float), np.asarray(a, float), np.asarray(b, float))
    return np.where(np.isnan(c), nan, np.where(c != 0, a, b))

def rnd(a):
    return np.where(a >= 0, np.floor(a + 0.5), np.ceil(a - 0.5))

def logx(a, b):
    return div(log(a), np.log(b))

ones = np.ones(n)
cases = [
    ("X+Y*Z", X + Y * Z),
    ("X-Y-Z", X - Y - Z),
    ("-X^2", -pw(X, 2)),
    ("2^3^2+X*0", 64 + X * 0),
    ("(X+1)*(Y-1)/Z", div((X + 1) * (Y - 1), Z)),
    ("LOG(X)", log(X)),
    ("EXP(X/10)", np.exp(X / 10)),
    ("ABS(Y)-SQR(ABS(X))", np.abs(Y) - sqr(np.abs(X))),
    ("X>Y", cmp(X, Y, np.greater)),
    ("X>=Z", cmp(X, Z, np.greater_equal)),
    ("X<>Y", cmp(X, Y, np.not_equal)),
    ("X = NA", np.isnan(X).astype(float)),
    ("NA=X", np.isnan(X).astype(float)),
    ("X<>NA", (~np.isnan(X)).astype(float)),
    ("X>1 AND Y>1", land(cmp(X, 1, np.greater), cmp(Y, 1, np.greater))),
    ("X>1 OR Y>1", lor(cmp(X, 1, np.greater), cmp(Y, 1, np.greater))),
    ("NOT X>1", cmp(lnot(X), 1, np.greater)),
    ("NOT (X>1)", lnot(cmp(X, 1, np.greater))),
    ("X(-1)+X(1)", lag(X, -1) + lag(X, 1)),
    ("LOG(X(-1)/Y(-1))", log(div(lag(X, -1), lag(Y, -1)))),
    ("LOG(X(-1))-LOG(Y(-1))", log(lag(X, -1)) - log(lag(Y, -1))),
    ("@RECODE(X>0, LOG(X), 0)", recode(cmp(X, 0, np.greater), log(X), 0)),
    ("@NAN(X, -1)", np.where(np.isnan(X), -1, X)),
    ("@ISNA(X+Y)", np.isnan(X + Y).astype(float)),
    ("@ROUND(X*Y)", rnd(X * Y)),
    ("@INV(Z)", div(1, Z)),
    ("@ATAN(X)+@FLOOR(Y)", np.arctan(X) + np.floor(Y)),
    ("@MOD(X*4, 3)", np.fmod(X * 4, 3)),
    ("@LOGX(X, 2)", logx(X, 2)),
    ("-X(-1)^2+Y", -pw(lag(X, -1), 2) + Y),
    ("3*X-2*Y/Z+1", 3 * X - div(2 * Y, Z) + 1),
    ("X/Y/Z", div(div(X, Y), Z)),
    ("@CNORM(X)", norm.cdf(X)),
    ("X*(Y+Z*(X+Y*(Z+1)))", X * (Y + Z * (X + Y * (Z + 1)))),
    ("@RECODE(X>Y, X, Y)*2", recode(cmp(X, Y, np.greater), X, Y) * 2),
    ("1E308*10*(X-X+1)", na(1e308 * 10 * (X - X + 1))),
    ("X^0.5", pw(X, 0.5)),
    ("(X>0)+(Y<0)*2", cmp(X, 0, np.greater) + cmp(Y, 0, np.less) * 2),
    ("X(-2)*X(2)-Z(-1)", lag(X, -2) * lag(X, 2) - lag(Z, -1)),
    ("@LAG(X*Y, 1)", lag(X * Y, -1)),
    ("D(X+Y)", (X + Y) - lag(X + Y, -1)),
    ("DLOG(ABS(X)+1)", log(np.abs(X) + 1) - log(lag(np.abs(X) + 1, -1))),
    ("@LEN(\"AB\"+\"C\")+X*0", 3 + X * 0),
    ("(\"AB\"<\"B\")+X*0", 1 + X * 0),
    ("(\"\"=\"\")+(\"A\"=\"\")*2+X*0", 1 + X * 0),
    ("(\"abc\"=\"ABC\")+(@UPPER(\"abc\")=\"ABC\")*2+X*0", 2 + X * 0),
]

def cpp(v):
    return "NA" if np.isnan(v) else repr(float(v))

for text, values in cases:
    values = na(values)
    quoted = text.replace("\\", "\\\\").replace('"', '\\"')
    print('    {"%s", {%s}},' % (quoted, ", ".join(cpp(v) for v in values)))
