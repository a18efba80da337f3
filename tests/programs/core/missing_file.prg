' ostrel on a program file that does not exist: the file error names it.
' program: /nonexistent/dir/missing.prg
