' A procedure after a Wald test runs: the window that shows the test cannot
' make the test again without its restrictions, so it keeps showing it and
' the procedure's result stands (each procedure here said "Restriction has
' not been specified"). The residuals' sum of squares equals the
' equation's, and the fitted values plus residuals give y back.
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
wfcreate q 1990q1 2009q4
rndseed 1
series x = nrnd
series y = x + nrnd
equation eq1.ls y c x
eq1.wald c(2) = 2
eq1.makeresids r1
eq1.fit yf
!ssr = @abs(@sum(r1^2) - eq1.@ssr) < 1e-9
!back = @max(@abs(yf + r1 - y)) < 1e-9
shell echo {!ssr} {!back}
