' A subroutine that calls itself without end fails at the limit of 5000
' open calls with an error naming it, instead of taking memory until there
' is none. The body runs with an error limit: the calls already open then
' return one by one, and the program goes on with its variables and its
' workfile intact. The LOCAL routine's own series W goes with its calls,
' and the argument series Y is untouched (its sum over 5 ones is 5).
run(4) recursion_limit_body.txt
