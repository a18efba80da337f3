' program: nul_byte_body.txt
' A program file with a NUL byte in its third line is refused before any
' line runs, with an error naming the file and the line, and the exit
' status says it failed: the text is never run cut short at the byte.
