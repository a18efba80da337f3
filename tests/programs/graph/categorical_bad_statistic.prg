' A statistic word that no contraction knows is refused before any graph is made.
wfcreate u 10
series y = @trend
series g = @trend > 4
bar(n=g1, contract=average) y within(g)
