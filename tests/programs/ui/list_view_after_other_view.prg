' A view of a list, another view, then a view of a list again: the second
' list view makes the default group anew, and the window of the first one
' closes before its group goes. X runs 0 to 3 and Y is its square, so their
' correlation is 15 / sqrt(5 * 49) = 0.958315; DefaultGroup names
' the group of the last list view.
wfcreate q 1990q1 1990q4
series x = @trend
series y = x^2
cor y x
line y
cor y x
defaultgroup.cor
