' program: missing_workfile.wf1
' mask: ^/.*/
' A workfile named on the command line that is not there: its message
' ends its line, and the run ends with status 1.
