' EXIT ends a program after its line; what follows never runs and the
' program ends without an error.
exit
frobnicate
