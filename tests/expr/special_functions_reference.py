"""By-category and cumulative statistics of the special @-functions.

Run: /usr/bin/python3 tests/expr/special_functions_reference.py
(pandas groupby for the statistics by category, cumsum and expanding
windows for the cumulative ones).
"""
import numpy as np
import pandas as pd

X = [1.5, -2.0, 0.0, 4.0, np.nan, 0.25, 3.0, 10.0, 2.0, -1.0, 5.0, 7.0]
G = [1, 2, 1, 2, 1, 2, 1, 2, 3, 3, 3, 1]
H = [0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1]
d = pd.DataFrame({"x": X, "g": G, "h": H})
x = d.x
by = d.groupby("g").x
by2 = d.groupby(["g", "h"]).x
pskew = lambda v: (((v - v.mean()) ** 3).mean() / ((v - v.mean()) ** 2).mean() ** 1.5) if v.count() else np.nan
pkurt = lambda v: (((v - v.mean()) ** 4).mean() / ((v - v.mean()) ** 2).mean() ** 2) if v.count() else np.nan
out = {
    "@OBSBY(X, G)": by.transform("count"),
    "@SUMSBY(X, G)": by.transform("sum"),
    "@MEANSBY(X, G)": by.transform("mean"),
    "@MINSBY(X, G)": by.transform("min"),
    "@MAXSBY(X, G)": by.transform("max"),
    "@MEDIANSBY(X, G)": by.transform("median"),
    "@VARSBY(X, G)": by.transform(lambda v: v.var(ddof=0)),
    "@VARSSBY(X, G)": by.transform(lambda v: v.var(ddof=1)),
    "@STDEVSBY(X, G)": by.transform(lambda v: v.std(ddof=1)),
    "@STDEVPSBY(X, G)": by.transform(lambda v: v.std(ddof=0)),
    "@SUMSQSBY(X, G)": by.transform(lambda v: (v * v).sum()),
    "@SKEWSBY(X, G)": by.transform(pskew),
    "@KURTSBY(X, G)": by.transform(pkurt),
    "@NASBY(X, G)": by.transform(lambda v: v.isna().sum()),
    "@MEANSBY(X, G, H)": by2.transform("mean"),
    "@CUMSUM(X)": x.fillna(0).cumsum(),
    "@CUMMEAN(X)": x.expanding(1).mean(),
    "@CUMMAX(X)": x.expanding(1).max(),
    "@CUMSTDEV(X)": x.expanding(2).std(),
    "@CUMVAR(X)": x.expanding(1).var(ddof=0),
    "@CUMOBS(X)": x.expanding(0).count(),
    "@CUMNAS(X)": x.isna().cumsum(),
    "@CUMPROD(X + 3)": (x + 3).fillna(1).cumprod(),
    "@CUMBSUM(X)": x[::-1].fillna(0).cumsum()[::-1],
    "@CUMBMIN(X)": x[::-1].expanding(1).min()[::-1],
}
for text, values in out.items():
    vals = ", ".join("NA" if np.isnan(v) else repr(float(v)) for v in values)
    print('    {"%s", {%s}},' % (text, vals))
