' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The errors of the tabulations, each logged and the run going on: a table
' of 200 x 200 cells in a program without NOLIMIT (56; with it, and no
' cells shown, the table is made), and a sample without observations (29).
run(10) tabulation_errors_body.txt
