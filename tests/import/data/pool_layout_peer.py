# Layout peer of pool WRITE: pandas stacks the wide series by cross-section
# and by date; texts are quoted, numbers written with %.12g, NA as NA.
import numpy as np, pandas as pd
obs = ['2001', '2002', '2003']; ids = ['US', 'JP']
gdp = pd.DataFrame({'US': [1, 2, 3], 'JP': [10, 20, 30]}, index=obs, dtype=float)
cpi = pd.DataFrame({'US': [0.5, 0.25, np.nan], 'JP': [4, 5, 6]}, index=obs, dtype=float)
wide = pd.concat({'GDP?': gdp, 'CPI?': cpi}, axis=1)
long = wide.stack(level=1, dropna=False)
bycross = long.swaplevel().reindex(pd.MultiIndex.from_product([ids, obs], names=['ID', 'OBS']))
bydate = long.reindex(pd.MultiIndex.from_product([obs, ids], names=['OBS', 'ID']))
def cell(v):
    return '"%s"' % v if isinstance(v, str) else ('NA' if np.isnan(v) else '%.12g' % v)
for frame, sep in ((bycross, ','), (bydate, '\t')):
    out = frame.reset_index()[list(frame.index.names) + ['GDP?', 'CPI?']]
    lines = [sep.join(cell(c) for c in out.columns)] + [sep.join(cell(v) for v in row) for row in out.itertuples(index=False)]
    print(repr('\n'.join(lines) + '\n'))
# series in rows, by date, no dates: one line per series
print(repr(''.join(sep.join(['"%s"' % name] + [cell(v) for v in bydate[name]]) + '\n' for name, sep in (('GDP?', '\t'), ('CPI?', '\t')))))
