' interrupt: 4
' (Late enough that a slow start under the sanitizers on a busy machine
' has reached the bootstrap, which runs far longer.)
' A user break during the bootstrap of the BDS test ends the view: no
' table is shown, and the program stops on the break.
wfcreate u 600
rndseed 7
series y = nrnd
show y.bdstest(b=100000000, o=zv)
show zv
