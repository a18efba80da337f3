' A year, quarter or date as the end of a page's range ends it with the
' last period the text names: 2000 2001 on a quarterly page is eight
' quarters, not five, and a Saturday ends a five-day week on Friday.
' Expected periods:
'   /usr/bin/python3 -c 'import pandas as pd; print(pd.period_range("2000Q1","2001Q4",freq="Q")); print(pd.period_range("2000-01","2000-06",freq="M")); print(pd.bdate_range("2001-07-02","2001-07-07"))'
wfcreate(wf=ends, page=quarters) q 2000 2001
series k = @trend
show k
pagecreate(page=months) m 2000q1 2000q2
series k = @trend
show k
pagecreate(page=days) d 2001-07-02 2001-07-07
series k = @trend
show k
pagecreate(page=years) a 1990 1995
series k = @trend
show k
' The same for RANGE: the page grows to the end of 2002.
pageselect quarters
range 2000 2002
series k = @trend
show k
