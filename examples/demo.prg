' A first program for ostrel. The command language knows every command
' keyword, but most commands are not available yet: a program stops at its
' first error, here the workfile command below.

create a 1990 2020
