' A word that is neither a command nor defined is an error that names it;
' the program stops at the first error.
' A comment line and a blank line do nothing.

frobnicate x y
never reached
