' FETCH(LINK) makes each fetched series a link to the record it was
' fetched by: after the database's series change, PAGEREFRESH brings the
' linked series up to date, converted as it was fetched (C=S, sums of
' three months), while a series fetched without LINK keeps its values.
' A database the registry does not hold is linked by its path, in the
' path's case. A formula may name a database's series as DB::NAME: it is
' read by date with the default conversion (the quarter's average).
' Expected values by hand: GDP is 100, 200, ... 600 after the change, so
' the quarter sums are 600 and 1500; CPI keeps 10+20+30 = 60 and 150;
' TWICE is twice the averages 200 and 500.
shell rm -rf FetchLink && mkdir FetchLink
dbcreate FetchLink/LinkDb
dbcreate FetchLink/Named as named
wfcreate(wf=src, page=m) m 2000m01 2000m06
series gdp = @trend + 1
series cpi = 10 * (@trend + 1)
store(d=FetchLink/LinkDb) gdp cpi
close linkdb
wfcreate(wf=dst) q 2000q1 2000q2
fetch(link, c=s, d=FetchLink/LinkDb) gdp
fetch(c=s, d=FetchLink/LinkDb) cpi
write FetchLink/before.txt gdp cpi
shell cat FetchLink/before.txt
wfselect src
series gdp = 100 * (@trend + 1)
series cpi = 0
store(o, d=FetchLink/LinkDb) gdp cpi
store(d=named) gdp
wfselect dst
pagerefresh
series twice = named::gdp * 2
write FetchLink/after.txt gdp cpi twice
shell cat FetchLink/after.txt
shell rm -rf FetchLink
