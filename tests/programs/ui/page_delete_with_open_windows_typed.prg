' mask: Date: [0-9/]+ +Time: [0-9:]+
' stdin
' PAGEDELETE closes the windows of the page's objects first: the series'
' statistics, a spool and a group shown before the page goes, then a
' refresh and EXIT over the workfile that is left.
wfcreate(page=p1) q 1990q1 1990q4
series x = @trend
series y = 2
x.stats
spool sp
group h y y
show h
show x y
pagecreate(page=p2) a 2000 2003
pagedelete p1
series w = 1
show w
exit
