' The histogram view of a series whose values are all equal has no bins.
wfcreate u 10
series c = 3
freeze(h) c.hist
