' Errors of calls, logged under an error limit of 4 so that the run goes
' on: a CALL of a subroutine that no line defines, too many and too few
' arguments, and a string given for a SERIES parameter, whose error
' reaches the limit: it is logged, then shown, and ends the run.
run(4) call_errors_body.txt
