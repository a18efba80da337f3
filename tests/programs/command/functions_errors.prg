' The errors of @-functions, each logged while RUN's error limit lets the
' body go on: the arguments are evaluated in the function's own order
' (@INNER from its last argument, the extractions their positions first),
' and wrong kinds, shapes and values give their own messages.
wfcreate u 5
run(40) functions_errors_body.txt
