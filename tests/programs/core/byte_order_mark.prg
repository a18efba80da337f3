' A program file may start with a UTF-8 byte order mark; the arguments
' after the program's name do not change how it reads.
' args: first second
bogus
