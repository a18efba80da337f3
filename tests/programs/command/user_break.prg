' interrupt: 4
' (The break comes late enough that a slow start, as under the sanitizers
' on a busy machine, has installed its handler.)
' Ctrl-C while a program waits for a child: the wait ends with "User
' Break", the child is ended with it, and the lines after never run.
spawn(h) sleep 30
frobnicate
