' A first program for ostrel. The command language is still being built:
' every keyword is an illegal command for now, and a program stops at its
' first error.

create a 1990 2020
