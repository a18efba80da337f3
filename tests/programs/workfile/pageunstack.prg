' PAGEUNSTACK as a program uses it: a panel of two countries by three
' annual dates unstacks by country into GDPUK and GDPUS over the dates (an
' annual page again), with the group GDP and the pool COUNTRY; YEAR,
' constant within each date, is carried once; unstacked by the date
' identifier the names are GDP19990101 ...; and the errors
' (pageunstack_body.txt).
' Expected rows, from pandas:
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'country': ['US'] * 3 + ['UK'] * 3, 'year': [1999, 2000, 2001] * 2, 'gdp': [10, 20, 30, 40, 50, 60]}); df['date'] = pd.to_datetime(df.year.astype(str)); print(df.pivot(index='date', columns='country', values='gdp')); print(df.groupby('date').year.last()); print(df.pivot(index='country', columns='date', values='gdp'))"
wfcreate(wf=unstacks, page=long) u 6
alpha country = "US"
smpl 4 6
country = "UK"
smpl @all
series year = 1998 + @obsnum - 3 * (@obsnum > 3)
series gdp = @obsnum * 10
pagestruct country @date(@makedate(year, "yyyy"))
pageunstack country dateid
show gdp
show year
!p = @isobject("country")
shell echo {!p}
pageselect long
pageunstack(page=bydate) dateid country @ gdp
group g country gdp19990101 gdp20000101 gdp20010101
show g
run(20) pageunstack_body.txt
