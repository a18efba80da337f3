' Braces in a statement substitute the text of a program variable before
' the line is read, so a value that reads as a number is that number, and
' no workfile is needed for it. A name that substitutes to something else
' still names an object, which takes a workfile.
%a = "7"
%b = "2.5"
!n = {%a} + 1
!m = {%b} * {!n}
shell echo {!n} {!m}
%c = "x"
!z = {%c}
