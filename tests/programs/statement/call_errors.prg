' Errors of calls, logged under an error limit of 5 so that the run goes
' on: a CALL of a subroutine that no line defines, too many and too few
' arguments, a parameter whose object the subroutine deleted (its name
' then stands for nothing), and a string given for a SERIES parameter,
' whose error reaches the limit: it is logged, then shown, and ends the
' run.
run(5) call_errors_body.txt
