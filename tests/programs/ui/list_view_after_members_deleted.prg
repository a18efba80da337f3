' The default group of a list view follows its members: closing its window
' leaves the group to its page, a member deleted leaves the group, and the
' next list view of the same names finds them gone (an error, status 1).
' X runs 0 to 3 and Z is its square (correlation 15 / sqrt(5 * 49)).
wfcreate q 1990q1 1990q4
series x = @trend
series z = x^2
cor x z
closeall
cor x z
delete x z
cor x z
