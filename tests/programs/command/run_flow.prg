' RUN with options and arguments runs a program file whose %0 and %1 are
' the words after its name; the body uses every flow statement, and the
' division by zero at its end shows what they computed. STOP ends the run
' before the line after it.
run(q,c) run_flow_body.txt 1 2
