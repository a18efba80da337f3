' interrupt: 4
' (Late enough that a slow start under the sanitizers on a busy machine
' has reached the fit, which runs far longer.)
' A user break during a long nearest-neighbour fit (20,000 pairs, every
' point fitted over 90% of them, 100 robustness passes) ends the procedure
' between passes: no matrix is made and the program stops on the break.
wfcreate u 20000
rndseed 3
series x = @trend
series y = nrnd
group g x y
g.distdata(dtype=nnfit, b=0.9, x, m=100) nn
show nn01
