' interrupt: 1.5
' Ctrl-C while a program waits for a child: the wait ends with "User
' Break", the child is ended with it, and the lines after never run.
spawn(h) sleep 30
frobnicate
