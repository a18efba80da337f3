' A factor that names no series of the page is refused before any graph is made.
wfcreate u 10
series y = @trend
bar(n=g1, contract=mean) y within(nosuch)
