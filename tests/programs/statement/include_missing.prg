' An INCLUDE of a file that is not there stops the program before any of
' its lines runs.
shell echo never shown
include no_such_file.prg
