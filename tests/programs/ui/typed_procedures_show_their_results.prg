' stdin
' mask: Date: [0-9/]+ +Time: [0-9:]+
' Procedures typed in the command window (read from a pipe). After a Wald
' test, MAKERESIDS and FIT ask nothing and print nothing: the test cannot
' be made again without its restrictions (on a terminal they asked for
' them again). The residuals' sum of squares is the equation's own. The
' untitled group that DATA makes opens in a window of its own, shown here
' as the window's text (it used to show nothing).
' R 4.2: x <- 0:7; y <- 2 + x + ifelse(x %% 2 == 0, 0.5, -0.5); m <- lm(y ~ x)
' gives C 2.166667 (0.363696), X 0.952381 (0.086940), R-squared 0.952381,
' SSR 1.904762; ((coef(m)[2] - 1) / se)^2 = 0.3, pf(0.3, 1, 6) upper 0.6036,
' pchisq(0.3, 1) upper 0.5839.
wfcreate q 2000q1 2001q4
series x = @trend
series y = 2 + x + @recode(@mod(@trend, 2) = 0, 0.5, -0.5)
equation eq1.ls y c x
eq1.wald c(2) = 1
eq1.makeresids r1
eq1.fit yf
scalar ssr = @sum(r1^2) - eq1.@ssr
show ssr
data x y
