"""Fits the response surfaces of the unknown-breakpoint p-values to the
simulated quantiles of tools/simulate_break_statistics.cpp and writes them
as the C++ table estimation/equation/diagnostics/breakpoint_pvalue_tables.inc.

For every statistic (Sup, Exp, Ave), number of restrictions m and trimming
record b, the p-value of a statistic x is approximated by the upper-tail
chi-square probability of a polynomial in x,
    p(x) = P(chi2(df) > c0 + c1 x [+ c2 x^2 [+ c3 x^3]]),
a cubic for Exp and Ave at m = 1, a quadratic for Ave at m = 2 and Exp at
m = 2 and 3, a straight line elsewhere; df need not be whole. The fit takes
the simulated upper-tail quantiles q_p at the levels 0.002 <= p <= 0.99
and minimises sum over p of ((p(q_p) - p) / min(p, 0.5))^2: relative
errors where tests are read, absolute ones (doubled) in the upper half.
For each trial df the coefficients come from a weighted least-squares fit
of the polynomial to the chi-square(df) quantiles of the levels, df is
searched on that profile, and all parameters are then refined together.
The polynomial must rise for every x >= 0 (else a larger statistic could
have a larger p-value): a fit that turns down is redone with the
coefficients of x^2 and x^3 held at or above 0, and failing that with a
lower degree.

Run (needs numpy and scipy; the system Python has them):
    /usr/bin/python3 tools/fit_break_pvalue_tables.py /tmp/break_quantiles.txt \
        estimation/equation/diagnostics/breakpoint_pvalue_tables.inc
"""

import sys

import numpy as np
from scipy import optimize, stats

RECORDS = 25
MAX_M = 40


def degree(kind, m):
    if kind in ("exp", "ave") and m == 1:
        return 3
    if (kind == "ave" and m == 2) or (kind == "exp" and m in (2, 3)):
        return 2
    return 1


def read(path):
    header = None
    levels = None
    cells = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "#":
                header = line.strip()[2:]
            elif words[0] == "levels":
                levels = np.array([float(w) for w in words[1:]])
            else:
                cells[(words[0], int(words[1]), int(words[2]))] = np.array([float(w) for w in words[3:]])
    return header, levels, cells


def fit(q, p, deg, nonnegative_higher=False):
    """(coefficients c0..c_deg, df, largest relative error) for quantiles q
    at upper-tail levels p; with nonnegative_higher the coefficients of x^2
    and x^3 are kept at or above 0."""
    weight = 1 / np.minimum(p, 0.5)
    design = np.vander(q, deg + 1, increasing=True)

    def coefficients(df):
        target = stats.chi2.isf(p, df)
        c, *_ = np.linalg.lstsq(design * weight[:, None], target * weight, rcond=None)
        if nonnegative_higher:
            c[2:] = np.maximum(c[2:], 0)
        return c

    def residuals(params):
        c, df = params[:-1], params[-1]
        argument = np.maximum(design @ c, 0)
        return (stats.chi2.sf(argument, df) - p) * weight

    def profile(log_df):
        df = np.exp(log_df)
        return np.sum(residuals(np.append(coefficients(df), df)) ** 2)

    best = optimize.minimize_scalar(profile, bounds=(np.log(0.05), np.log(400.0)), method="bounded")
    df0 = float(np.exp(best.x))
    start = np.append(coefficients(df0), df0)
    lower = np.full(start.shape, -np.inf)
    lower[-1] = 0.01
    if nonnegative_higher:
        lower[2:-1] = 0
    start = np.maximum(start, lower + 1e-12 * (lower > -np.inf))
    refined = optimize.least_squares(residuals, start, bounds=(lower, np.inf), x_scale="jac")
    params = refined.x if np.sum(refined.fun ** 2) <= np.sum(residuals(start) ** 2) else start
    return params[:-1], params[-1], float(np.max(np.abs(residuals(params)) * np.minimum(p, 0.5) / p))


def increasing(c):
    """Whether the polynomial rises over every x >= 0, so that a larger
    statistic never has a larger p-value."""
    if c[1] <= 0:
        return False
    if len(c) == 3:
        return c[2] >= 0
    if len(c) == 4:
        c1, c2, c3 = c[1], c[2], c[3]
        if c3 < 0:
            return False
        if c3 == 0:
            return c2 >= 0
        turn = -c2 / (3 * c3)
        return turn <= 0 or c1 - c2 * c2 / (3 * c3) > 0
    return True


def literal(v):
    text = f"{v:.7g}"
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f,"


def main():
    source, target = sys.argv[1], sys.argv[2]
    header, levels, cells = read(source)
    use = (levels >= 0.002) & (levels <= 0.99)
    p = levels[use]
    parts = {}
    worst = {}
    lowered = []
    for kind in ("sup", "exp", "ave"):
        for m in range(1, MAX_M + 1):
            deg = degree(kind, m)
            for b in range(1, RECORDS + 1):
                q = cells[(kind, m, b)][use]
                # A polynomial that turned down would give a large statistic a
                # large p-value: the higher coefficients are then held at or
                # above 0, and failing that the degree is lowered (the higher
                # coefficients stored as 0).
                for d, bounded in [(deg, False), (deg, True)] + [(e, True) for e in range(deg - 1, 0, -1)]:
                    c, df, err = fit(q, p, d, bounded)
                    if increasing(c):
                        break
                else:
                    raise SystemExit(f"{kind} m {m} b {b}: no rising fit")
                if d < deg or bounded:
                    lowered.append((kind, m, b, d, bounded))
                c = np.append(c, np.zeros(deg - d))
                key = (kind, m if deg > 1 else 0)
                parts.setdefault(key, []).extend(list(c) + [df])
                if kind not in worst or err > worst[kind][0]:
                    worst[kind] = (err, (m, b))
    names = {
        ("sup", 0): ("kBreakSup", "m = 1..40, (c0, c1, df)"),
        ("ave", 0): ("kBreakAve", "m = 3..40, (c0, c1, df)"),
        ("ave", 1): ("kBreakAveOne", "m = 1, (c0, c1, c2, c3, df)"),
        ("ave", 2): ("kBreakAveTwo", "m = 2, (c0, c1, c2, df)"),
        ("exp", 0): ("kBreakExp", "m = 4..40, (c0, c1, df)"),
        ("exp", 1): ("kBreakExpOne", "m = 1, (c0, c1, c2, c3, df)"),
        ("exp", 2): ("kBreakExpTwo", "m = 2, (c0, c1, c2, df)"),
        ("exp", 3): ("kBreakExpThree", "m = 3, (c0, c1, c2, df)"),
    }
    with open(target, "w") as out:
        out.write("// Generated by tools/fit_break_pvalue_tables.py: the response-surface\n")
        out.write("// coefficients of the unknown-breakpoint p-values, fitted to the quantiles\n")
        out.write("// that tools/simulate_break_statistics.cpp simulated (" + header + ").\n")
        out.write("// Records b = 1..25 (trimming 0.51 - 0.02 b) within each m, m-major.\n")
        out.write("// Largest relative p-value error at the fitted levels (relative below 0.5, in units of 0.5 above): " +
                  ", ".join(f"{k} {worst[k][0]:.4f} (m {worst[k][1][0]}, b {worst[k][1][1]})" for k in ("sup", "exp", "ave")) + ".\n")
        for key in (("sup", 0), ("ave", 0), ("ave", 1), ("ave", 2), ("exp", 0), ("exp", 1), ("exp", 2), ("exp", 3)):
            name, what = names[key]
            values = parts[key]
            out.write(f"// {what}\n")
            out.write(f"constexpr float {name}[{len(values)}] = {{\n")
            width = 6 if key[1] == 0 else {3: 5, 2: 4}[degree(key[0], key[1])]
            for i in range(0, len(values), width):
                out.write("    " + " ".join(literal(v) for v in values[i:i + width]) + "\n")
            out.write("};\n")
    print("bounded or lowered (kind, m, b, degree, bounded):", lowered)
    for k in ("sup", "exp", "ave"):
        print(k, "largest relative p error", round(worst[k][0], 5), "at m, b", worst[k][1])


if __name__ == "__main__":
    main()
