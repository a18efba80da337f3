' PAGESTACK as a program uses it: US UK @ GDP? CONS on an undated wide
' page gives GDP stacked, CONS repeated and ID01 an alpha series of width
' 2 (ID02 the source observation), in stacked order; INTERLEAVE gives row
' k*n+i; on an annual page the stacked page is a panel of ID01 by the
' dates, sorted by ID01 (CONS a link of the source page); the identifiers 01 02 are texts
' and 1 2 numbers; a missing member gives NA rows; GDP? alone finds the
' identifiers in the names; and the errors (pagestack_body.txt), among them
' a series named as the identifier text (only a pool lends identifiers).
' Expected rows, from pandas:
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'obs': [1, 2, 3], 'GDPUS': [1, 2, 3], 'GDPUK': [10, 20, 30], 'CONS': [101, 102, 103]}); w = pd.wide_to_long(df, ['GDP'], i='obs', j='id', suffix=r'\w+'); print(w.swaplevel().loc[['US', 'UK']]); print(df[['GDPUS', 'GDPUK']].stack()); print(w.sort_index(level=['id', 'obs']))"
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'obs': [1, 2, 3], 'GDPUS': [1, 2, 3]}); df['GDPJP'] = float('nan'); print(pd.wide_to_long(df, ['GDP'], i='obs', j='id', suffix=r'\w+'))"
wfcreate(wf=stacks, page=wide) u 3
series gdpus = @obsnum
series gdpuk = @obsnum * 10
series cons = 100 + @obsnum
pagestack us uk @ gdp? cons
group g id01 id02 gdp cons
show g
pageselect wide
pagestack(interleave, page=inter) us uk @ gdp?
group g id01 id02 gdp
show g
pageselect wide
pagestack(page=missing) us jp @ gdp?
group g id01 gdp
show g
pageselect wide
pagestack(page=found) gdp?
group g id01 id02 gdp cons
show g
wfcreate(wf=dated, page=ann) a 2000 2002
series gdpus = @obsnum
series gdpuk = @obsnum * 10
series cons = 100 + @obsnum
pagestack us uk @ gdp? cons
write(nonames) wf_pagestack.txt id01 gdp cons
shell cat wf_pagestack.txt
shell rm wf_pagestack.txt
wfcreate(wf=kinds, page=src) u 2
series x01 = 1
series x02 = 2
series x1 = 3
series x2 = 4
pagestack(page=texts) 01 02 @ x?
show id01
pageselect src
pagestack(page=numbers) 1 2 @ x?
show id01
run(20) pagestack_body.txt
