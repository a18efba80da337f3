#!/usr/bin/python3
"""Independent values of the tables in formula_references_test.cpp.

Data of the undated page of 8 observations (NA is None/NaN):
  X = 1.5 -2 0 4 NA 0.25 3 10      Y = 2 2 -1 NA 5 0.5 3 -4
  Z = 0.5 1 2 0 -3 4 NA 1          I = -1 -1 1 -3 2 NA 1.7 5
  A = "b" "a" "" "d" "ab" "a" "c" ""   (text; "" is the missing text)
  group G = X Y(-1) Z;  sample S = observations 3 to 6 (1-based)
Rules written out here:
  - X(e) reads X at obs + trunc(e); NA when e is NA or obs + trunc(e) is
    outside the page; for text the missing text is "".
  - G(e) is member trunc(e - 1) + 1 of G (1-based), NA when e is NA, e < 1 or
    past the last member; a member is read at obs plus its own lag.
  - row statistics skip NA members; @RSUM of none is NA... (see rsum below).
  - S is 1 where obs + lag is included, 0 where not or outside the page.
  - text comparisons give NA when either text is empty; "=" is exact;
    "<" orders lower-case ASCII letters as Python does; A = "" tests for
    the empty text (1 or 0).
  - @SEAS(n[, lag]) on a quarterly page from 2000Q1: 1 where the quarter of
    obs + lag is n, NA outside the page.
Run: /usr/bin/python3 tests/expr/formula_references_reference.py
"""
import math
import numpy as np
import pandas as pd

nan = float("nan")
n = 8
X = [1.5, -2, 0, 4, nan, 0.25, 3, 10]
Y = [2, 2, -1, nan, 5, 0.5, 3, -4]
Z = [0.5, 1, 2, 0, -3, 4, nan, 1]
I = [-1, -1, 1, -3, 2, nan, 1.7, 5]
A = ["b", "a", "", "d", "ab", "a", "c", ""]
S = [1 if 2 <= t <= 5 else 0 for t in range(n)]

def at(v, t, missing=nan):
    return v[t] if 0 <= t < n else missing

def dyn(v, t, e, missing=nan):
    if isinstance(e, float) and math.isnan(e):
        return missing
    return at(v, t + math.trunc(e), missing)

members = [(X, 0), (Y, -1), (Z, 0)]

def member(t, e):
    if isinstance(e, float) and math.isnan(e) or e < 1:
        return nan
    i = math.trunc(e - 1)
    if i >= len(members):
        return nan
    v, lag = members[i]
    return at(v, t + lag)

def row(t):
    return [at(v, t + lag) for v, lag in members]

def fmt(values):
    out = []
    for v in values:
        if isinstance(v, str):
            out.append('"%s"' % v)
        elif v is None or (isinstance(v, float) and math.isnan(v)):
            out.append("NA")
        else:
            out.append(repr(float(v)))
    return "{" + ", ".join(out) + "}"

def numeric(f):
    return fmt([f(t) for t in range(n)])

def sum_skip(vals):
    s = pd.Series(vals, dtype=float)
    return s.sum(min_count=1)

def tcmp(a, b, op):
    if a == "" or b == "":
        return nan
    return float(op(a, b))

cases = [
    ("X(I)", lambda t: dyn(X, t, I[t])),
    ("X(I-1)*2", lambda t: (lambda v: v * 2)(dyn(X, t, I[t] - 1))),
    ("X(-I)+Y", lambda t: dyn(X, t, -I[t]) + Y[t]),
    ("G(2)", lambda t: member(t, 2)),
    ("G(I+2)", lambda t: member(t, I[t] + 2)),
    ("@RSUM(G)", lambda t: sum_skip(row(t))),
    ("@ROBS(G)", lambda t: float(pd.Series(row(t), dtype=float).count())),
    ("@RMEAN(G)", lambda t: pd.Series(row(t), dtype=float).mean()),
    ("@RVALCOUNT(G, 2)", lambda t: float(sum(1 for v in row(t) if v == 2))),
    ("@RMAX(@GRP(X, Z))", lambda t: pd.Series([X[t], Z[t]], dtype=float).max()),
    ("S", lambda t: S[t]),
    ("S(-1)+2*S(1)", lambda t: at(S, t - 1, 0) + 2 * at(S, t + 1, 0)),
    ("@RECODE(S, X, -X)", lambda t: nan if math.isnan(X[t]) else (X[t] if S[t] else -X[t])),
    ("A = \"a\"", lambda t: tcmp(A[t], "a", lambda a, b: a == b)),
    ("A < \"b\"", lambda t: tcmp(A[t], "b", lambda a, b: a < b)),
    ("A >= A(-1)", lambda t: tcmp(A[t], at(A, t - 1, ""), lambda a, b: a >= b)),
    ("A = \"\"", lambda t: float(A[t] == "")),
    ("@LEN(A + A(1))", lambda t: float(len(A[t] + at(A, t + 1, "")))),
    ("@LEN(A(I))", lambda t: float(len(dyn(A, t, I[t], "")))),
]
for text, f in cases:
    print('    {"%s", %s},' % (text.replace('"', '\\"'), numeric(f)))

print("texts:")
print("  A + \"-\" + A(-1):", fmt([A[t] + "-" + at(A, t - 1, "") for t in range(n)]))
print("  A(I):", fmt([dyn(A, t, I[t], "") for t in range(n)]))
print("  @RECODE(X > 0, A, \"none\"):", fmt(["" if math.isnan(X[t]) else (A[t] if X[t] > 0 else "none") for t in range(n)]))

# @SEAS on a quarterly page from 2000Q1.
quarters = pd.period_range("2000Q1", periods=n, freq="Q").quarter
print("seasons:")
print("  @SEAS(2):", fmt([float(q == 2) for q in quarters]))
print("  @SEAS(1, -1):", fmt([float(quarters[t - 1] == 1) if t - 1 >= 0 else nan for t in range(n)]))
