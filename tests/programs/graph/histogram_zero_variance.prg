' The histogram view of a series whose values are all equal has no bins.
wfcreate u 10
series k = 3
freeze(h) k.hist
