' A FOR loop's STEP is its counter's move on each pass: a negative one
' counts down, and a zero one (which once looped for ever, past its limit
' or not) is an error before the first pass.
for !i = 3 to 1 step -1
  shell echo down {!i}
next
for !i = 1 to -1 step 0
  shell echo never
next
shell echo never
