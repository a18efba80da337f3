' stdin
' Typed, as in a program, FREEZE over a name that is taken fails unless it
' asks to overwrite: the second FREEZE(TF) says so and leaves TF holding 1,
' and MODE=OVERWRITE replaces it with the table holding 2. SHOW prints the
' table, as typed lines have no variables to name a file of the run with.
wfcreate u 3
shell(out=t1) echo 1
shell(out=t2) echo 2
freeze(tf) t1
freeze(tf) t2
show tf
freeze(tf, mode=overwrite) t2
show tf
