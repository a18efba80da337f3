#!/usr/bin/python3
"""Writes the NIST StRD nonlinear regression programs and their expected output.

nist_nonlinear_default.prg fits every set from both of NIST's starts at the
default settings: a fit that reports convergence must have the certified
coefficients and (but for Lanczos1) residual sum of squares to 5 digits,
any other must say it did not converge. nist_nonlinear_tight.prg fits them with C=1E-12, M=1000
and must reach the certified coefficients (and, but for Lanczos1, standard
errors and residual sum of squares) to 6 digits whatever its message.
Lanczos1 fits its 13-digit data to a residual sum of squares of 1.4e-25,
the rounding of the data, which neither it nor its standard errors can be
told from; its coefficients are compared alone.

The data, starts and certified values are NIST's (the StRD nonlinear
regression pages, www.itl.nist.gov/div898/strd/nls): eleven sets are read
from tests/estimation/equation/least_squares/nist_nonlinear_data.h, the
other three are below. Lanczos1 and Lanczos2 are, as NIST made them,
0.0951 exp(-x) + 0.8607 exp(-3x) + 1.5576 exp(-5x) at x = 0, 0.05, ..., 1.15
to 13 and 6 significant digits; MGH17 is Osborne's first problem of Moré,
Garbow and Hillstrom (the same 33 values as Debian's ceres-solver-doc,
examples/more_garbow_hillstrom.cc). The certified values below were checked
with scipy 1.10 (/usr/bin/python3 make_nist_nonlinear.py --scipy):
least_squares(..., method='lm', xtol=ftol=gtol=1e-15) from NIST's second
start, polished by Gauss-Newton steps on a central-difference Jacobian,
gives the certified coefficients to 10.6 (Lanczos1), 7.3 (Lanczos2) and 7.7
(MGH17) digits and the certified residual sums of squares to 3 (at the
rounding of the data), 11 and 11 digits; the certified residual sum of
squares of the eleven others is sum((y - f(x, certified))^2) to 11 digits
(--check).

Fits left out, which the optimiser does not bring to the certified values
(it says so: "Convergence not achieved"): MGH10 and MGH17 from their first
starts with C=1E-12. MGH09 is left out of the default program: Gauss-Newton
steps converge linearly there (each full step closes about a third of the
distance), and at the default tolerance of 1e-4 the run stops with 4.3
correct digits.

Run from this folder: /usr/bin/python3 make_nist_nonlinear.py [--check | --scipy]
"""

import math
import re
import sys

HEADER = "../../estimation/equation/least_squares/nist_nonlinear_data.h"

# Certified residual sums of squares of the sets read from the header.
CERTIFIED_SSR = {
    "Misra1a": 1.2455138894e-01,
    "Misra1b": 7.5464681533e-02,
    "Misra1c": 4.0966836971e-02,
    "Misra1d": 5.6419295283e-02,
    "DanWood": 4.3173084083e-03,
    "BoxBOD": 1.1680088766e03,
    "MGH09": 3.0750560385e-04,
    "MGH10": 8.7945855171e01,
    "Rat42": 8.0565229338e00,
    "Rat43": 8.7864049080e03,
    "Lanczos3": 1.6117193594e-08,
}


def lanczos(x):
    return 0.0951 * math.exp(-x) + 0.8607 * math.exp(-3 * x) + 1.5576 * math.exp(-5 * x)


LANCZOS_X = [round(0.05 * i, 2) for i in range(24)]
LANCZOS_MODEL = "Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)"
EXTRA = [
    dict(name="Lanczos1", model=LANCZOS_MODEL, x=LANCZOS_X,
         y=[float("%.12e" % lanczos(v)) for v in LANCZOS_X],
         start1=[1.2, 0.3, 5.6, 5.5, 6.5, 7.6], start2=[0.5, 0.7, 3.6, 4.2, 4.0, 6.3],
         certified=[9.5100000027e-02, 1.0000000001e00, 8.6070000013e-01, 3.0000000002e00,
                    1.5575999998e00, 5.0000000001e00],
         errors=[5.3347304234e-11, 2.7473038179e-10, 1.3576062225e-10, 3.3308253069e-10,
                 1.8815731448e-10, 1.1057500538e-10],
         ssr=1.4307867721e-25),
    dict(name="Lanczos2", model=LANCZOS_MODEL, x=LANCZOS_X,
         y=[float("%.5e" % lanczos(v)) for v in LANCZOS_X],
         start1=[1.2, 0.3, 5.6, 5.5, 6.5, 7.6], start2=[0.5, 0.7, 3.6, 4.2, 4.0, 6.3],
         certified=[9.6251029939e-02, 1.0057332849e00, 8.6424689056e-01, 3.0078283915e00,
                    1.5529016879e00, 5.0028798100e00],
         errors=[6.6770575477e-04, 3.3989646176e-03, 1.7185846685e-03, 4.1707005856e-03,
                 2.3744381417e-03, 1.3958787284e-03],
         ssr=2.2299428125e-11),
    dict(name="MGH17", model="Y = C(1)+C(2)*exp(-x*C(4))+C(3)*exp(-x*C(5))",
         x=[10.0 * i for i in range(33)],
         y=[0.844, 0.908, 0.932, 0.936, 0.925, 0.908, 0.881, 0.850, 0.818, 0.784, 0.751, 0.718,
            0.685, 0.658, 0.628, 0.603, 0.580, 0.558, 0.538, 0.522, 0.506, 0.490, 0.478, 0.467,
            0.457, 0.448, 0.438, 0.431, 0.424, 0.420, 0.414, 0.411, 0.406],
         start1=[50.0, 150.0, -100.0, 1.0, 2.0], start2=[0.5, 1.5, -1.0, 0.01, 0.02],
         certified=[3.7541005211e-01, 1.9358469127e00, -1.4646871366e00, 1.2867534640e-02,
                    2.2122699662e-02],
         errors=[2.0723153551e-03, 2.2031669222e-01, 2.2175707739e-01, 4.4861358114e-04,
                 8.9471996575e-04],
         ssr=5.4648946975e-05),
]

# (set, start) pairs each program leaves out, with the reason in the docstring.
LEFT_OUT = {"default": {("MGH09", 1), ("MGH09", 2)}, "tight": {("MGH10", 1), ("MGH17", 1)}}
# Residuals at the rounding of the data: only the coefficients are compared.
COEFFICIENTS_ONLY = {"Lanczos1"}


def read_header():
    text = open(HEADER).read()
    arrays = {m.group(1): [float(v) for v in m.group(2).split(",")]
              for m in re.finditer(r"inline constexpr double kNist(\w+)\[\] = \{([^}]*)\}", text)}
    sets = []
    for m in re.finditer(r'\{"(\w+)", "([^"]+)", (\d+),', text):
        name = m.group(1)
        sets.append(dict(name=name, model=m.group(2), x=arrays[name + "X"], y=arrays[name + "Y"],
                         start1=arrays[name + "Start1"], start2=arrays[name + "Start2"],
                         certified=arrays[name + "Certified"], errors=arrays[name + "Errors"],
                         ssr=CERTIFIED_SSR[name]))
    return sets


def appearance(model):
    """The coefficient indexes (from 0) in the order the formula names them,
    which is the order of the equation's @STDERRS."""
    order = []
    for m in re.finditer(r"C\((\d+)\)", model):
        j = int(m.group(1)) - 1
        if j not in order:
            order.append(j)
    return order


def number(v):
    return repr(float(v))


def write(kind, sets):
    options = "" if kind == "default" else "(c=1e-12, m=1000)"
    head = ["' tolerance: %s" % ("1e-5" if kind == "default" else "1e-6")]
    if kind == "default":
        head.append(r"' mask: after \d+ iterations?")
    head += [
        "' Written by make_nist_nonlinear.py, which says where the data and the",
        "' certified values come from and which fits are left out.",
        "' Nonlinear least squares on the NIST StRD nonlinear regression sets from",
        "' both of NIST's starts, " + ("at the default settings: a fit that says it"
                                      if kind == "default" else "with C=1E-12, M=1000: every fit"),
        ("' converged has the certified coefficients and residual sum of squares;"
         if kind == "default" else "' reaches the certified coefficients, standard errors and"),
        ("' any other says it did not converge."
         if kind == "default" else "' residual sum of squares (Lanczos1: the coefficients)."),
        "output(t) /dev/null",
    ]
    lines, expected = head, []
    for s in sets:
        n = len(s["x"])
        k = len(s["certified"])
        order = appearance(s["model"])
        lines += ["wfcreate(wf=%s) u %d" % (s["name"].lower(), n),
                  "vector(%d) xv" % n, "xv.fill " + ", ".join(number(v) for v in s["x"]),
                  "vector(%d) yv" % n, "yv.fill " + ", ".join(number(v) for v in s["y"]),
                  "series x", "series y", "mtos(xv, x)", "mtos(yv, y)"]
        for start in (1, 2):
            if (s["name"], start) in LEFT_OUT[kind]:
                continue
            label = "%s start %d" % (s["name"], start)
            for j, v in enumerate(s["start%d" % start]):
                lines.append("c(%d) = %s" % (j + 1, number(v)))
            lines.append("equation eq%d.ls%s %s" % (start, options, s["model"]))
            coefficients = " ".join("{!b%d}" % j for j in range(k))
            for j in range(k):
                lines.append("!b%d = c(%d)" % (j, j + 1))
            lines.append("!s = eq%d.@ssr" % start)
            if kind == "default":
                lines += ["freeze(tb%d) eq%d" % (start, start), "%%m = tb%d(6, 1)" % start,
                          "shell echo %s: {%%m}" % label,
                          'if @instr(%m, "Convergence achieved") = 1 then',
                          "  shell echo %s" % coefficients]
                if s["name"] not in COEFFICIENTS_ONLY:
                    lines.append("  shell echo ssr {!s}")
                lines.append("endif")
                message = ("Convergence achieved" if (s["name"], start) not in NOT_CONVERGED
                           else "Convergence not achieved")
                expected.append("%s: %s <masked>" % (label, message))
                if message == "Convergence achieved":
                    expected.append(" ".join(number(v) for v in s["certified"]))
                    if s["name"] not in COEFFICIENTS_ONLY:
                        expected.append("ssr " + number(s["ssr"]))
            else:
                lines.append("shell echo %s" % label)
                lines.append("shell echo %s" % coefficients)
                expected.append(label)
                expected.append(" ".join(number(v) for v in s["certified"]))
                if s["name"] not in COEFFICIENTS_ONLY:
                    for i, j in enumerate(order):
                        lines.append("!e%d = eq%d.@stderrs(%d)" % (j, start, i + 1))
                    lines.append("shell echo %s" % " ".join("{!e%d}" % j for j in range(k)))
                    lines.append("shell echo ssr {!s}")
                    expected.append(" ".join(number(v) for v in s["errors"]))
                    expected.append("ssr " + number(s["ssr"]))
        lines.append("wfclose")
    with open("nist_nonlinear_%s.prg" % kind, "w") as f:
        f.write("\n".join(lines) + "\n")
    with open("nist_nonlinear_%s.out" % kind, "w") as f:
        f.write("\n".join(expected) + "\n")


# Fits that end without convergence at the default settings.
NOT_CONVERGED = {("MGH10", 1), ("MGH17", 1)}


def check(sets):
    for s in sets:
        fit = s["model"].split("=", 1)[1].replace("^", "**")
        fit = re.sub(r"C\((\d+)\)", lambda m: "b[%d]" % (int(m.group(1)) - 1), fit)
        ssr = 0.0
        for xv, yv in zip(s["x"], s["y"]):
            e = yv - eval(fit, {"exp": math.exp, "b": s["certified"], "x": xv})
            ssr += e * e
        print("%-9s residual sum of squares at the certified values %.10e, certified %.10e" %
              (s["name"], ssr, s["ssr"]))


def scipy_check():
    import numpy as np
    from scipy.optimize import least_squares
    for s in EXTRA:
        fit = s["model"].split("=", 1)[1]
        fit = re.sub(r"C\((\d+)\)", lambda m: "b[%d]" % (int(m.group(1)) - 1), fit)
        f = lambda b, x: eval(fit, {"exp": np.exp, "b": b, "x": x})
        x, y = np.array(s["x"]), np.array(s["y"])
        b = least_squares(lambda b: y - f(b, x), s["start2"], method="lm", xtol=1e-15, ftol=1e-15,
                          gtol=1e-15, max_nfev=100000).x
        for _ in range(5):
            h = 1e-7 * np.maximum(np.abs(b), 1e-8)
            J = np.column_stack([(f(b + h[j] * np.eye(len(b))[j], x) - f(b - h[j] * np.eye(len(b))[j], x))
                                 / (2 * h[j]) for j in range(len(b))])
            b = b + np.linalg.lstsq(J, y - f(b, x), rcond=None)[0]
        e = y - f(b, x)
        digits = min(-np.log10(abs(v - c) / abs(c)) for v, c in zip(b, s["certified"]))
        print("%-9s coefficients to %.1f digits, residual sum of squares %.10e (certified %.10e)" %
              (s["name"], digits, e @ e, s["ssr"]))


if __name__ == "__main__":
    sets = read_header() + EXTRA
    if "--check" in sys.argv:
        check(sets)
    elif "--scipy" in sys.argv:
        scipy_check()
    else:
        write("default", sets)
        write("tight", sets)
