' Every keyword is an illegal command until the command language has its
' keywords; the program stops at the first error.
' A comment line and a blank line do nothing.

frobnicate x y
never reached
