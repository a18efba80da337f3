' stdin
' Typed, as in a program, FREEZE over a name that is taken fails unless it
' asks to overwrite: the second FREEZE(TF) says so and leaves TF holding 1,
' and MODE=OVERWRITE replaces it with the table holding 2.
shell rm -rf /tmp/ostrel-freeze-typed && mkdir -p /tmp/ostrel-freeze-typed
wfcreate u 3
shell(out=t1) echo 1
shell(out=t2) echo 2
freeze(tf) t1
freeze(tf) t2
tf.save(t=csv) /tmp/ostrel-freeze-typed/kept
shell cat /tmp/ostrel-freeze-typed/kept.csv
freeze(tf, mode=overwrite) t2
tf.save(t=csv) /tmp/ostrel-freeze-typed/replaced
shell cat /tmp/ostrel-freeze-typed/replaced.csv
shell rm -rf /tmp/ostrel-freeze-typed
