# The expected files of pools.prg: pandas stacks the wide pool series by
# cross-section and by date (the layouts a pool WRITE gives), and reads the
# stacked sales file back into one column per cross-section (a pool READ);
# texts are quoted, numbers written with %.12g and NA as NA, as WRITE does.
#   /usr/bin/python3 tests/programs/import/pools_peer.py
import io
import numpy as np
import pandas as pd

obs = ['2001', '2002', '2003']
ids = ['US', 'JP']
t = np.arange(3)
gdp = pd.DataFrame({'US': 1 + t, 'JP': 10 * (1 + t)}, index=obs, dtype=float)
cpi = pd.DataFrame({'US': 0.5 ** (1 + t), 'JP': 4 + t}, index=obs, dtype=float)
wide = pd.concat({'GDP?': gdp, 'CPI?': cpi}, axis=1)
long = wide.stack(level=1)
bycross = long.swaplevel().reindex(pd.MultiIndex.from_product([ids, obs], names=['ID', 'OBS']))
bydate = long.reindex(pd.MultiIndex.from_product([obs, ids], names=['OBS', 'ID']))


def cell(v):
    if isinstance(v, str):
        return '"%s"' % v
    return 'NA' if np.isnan(v) else '%.12g' % v


def table(frame, sep, columns):
    out = frame.reset_index()[columns]
    lines = [sep.join(cell(c) for c in out.columns)]
    lines += [sep.join(cell(v) for v in row) for row in out.itertuples(index=False)]
    return '\n'.join(lines) + '\n'


print('--- cross.csv'); print(table(bycross, ',', ['ID', 'OBS', 'GDP?', 'CPI?']), end='')
print('--- date.csv'); print(table(bydate, ',', ['OBS', 'ID', 'GDP?', 'CPI?']), end='')
print('--- rows.txt'); print('\t'.join(['"GDP?"'] + [cell(v) for v in bydate['GDP?']]))
# The spreadsheet read back: the same wide series under new names.
xy = pd.DataFrame({'XUS': gdp['US'], 'XJP': gdp['JP'], 'YUS': cpi['US'], 'YJP': cpi['JP']})
print('--- xy.csv'); print(table(xy.reset_index(drop=True), ',', list(xy.columns)), end='')
sales = 'id,year,sales\nus,2001,5\nus,2002,"(1,000)"\nus,2003,7.5\njp,2001,NA\njp,2002,$9\njp,2003,2.5e1\n'


def accounting(text):
    text = text.strip('$')
    if text.startswith('(') and text.endswith(')'):
        return -float(text[1:-1].replace(',', ''))
    return float(text.replace(',', '')) if text != 'NA' else np.nan


frame = pd.read_csv(io.StringIO(sales), converters={'sales': accounting})
pivot = frame.pivot(index='year', columns='id', values='sales')
back = pd.DataFrame({'SALESUS': pivot['us'], 'SALESJP': pivot['jp']})
print('--- sales_wide.csv'); print(table(back.reset_index(drop=True), ',', list(back.columns)), end='')
