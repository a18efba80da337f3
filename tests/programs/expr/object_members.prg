' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' An estimated object's indexed members inside a series formula, as in a
' statement: eq.@coefs(2) and eq.@cov(2,1) are numbers in the formula. By
' hand for y on x = 1..6: Sxx = 17.5, Sxy = 34.85, slope 34.85 / 17.5 =
' 1.9914285714, intercept 48.1 / 6 - 3.5 * slope = 1.0466666667. A
' member's index outside its vector stops the program with its error.
wfcreate u 6
series x = @trend + 1
series y = @recode(x = 1, 3.1, @recode(x = 2, 4.9, @recode(x = 3, 7.2, @recode(x = 4, 8.8, @recode(x = 5, 11.1, 13)))))
equation eq.ls y c x
series slope = eq.@coefs(2)
series fitted = eq.@coefs( 1 ) + eq.@coefs(2) * x
series cov21 = eq.@cov(2, 1) - eq.@cov(1, 2)
%s = @str(@max(slope), "f.10")
%a = @str(@min(y - fitted - resid), "f.10")
%c = @str(@max(@abs(cov21)), "f.10")
shell echo {%s} {%a} {%c}
series bad = eq.@coefs(3)
