' Arguments must have the types of their parameters: a number for a STRING
' parameter and a string for a SCALAR one are refused with the position of
' the argument, and nothing is converted; these are logged and the run goes
' on. A FOR counter must be a control variable or a scalar: a scalar
' object counts, a matrix cannot, and that error halts the program (it is
' shown as well as logged, so it appears twice).
run(5) parameter_types_body.txt
