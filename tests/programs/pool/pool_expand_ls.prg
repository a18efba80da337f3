' tolerance: 1e-9
' A pool regression on the dummies of @EXPAND: the key K? takes 1, 2, 3 in
' US and 2, 4 in JP, so the categories are 1, 2, 3, 4 over both
' cross-sections and @DROPFIRST leaves 2, 3 and 4. The estimates equal R's
' (4.2) least squares on the stacked data:
'   y <- c(1.2,3.1,4.9,4.2,6.8,8.1, 2.5,4.4,4.1,6.3,7.7,9.0)
'   x <- c(1,2,3,4,5,6, 2,1,4,3,6,5); k <- c(1,2,3,1,2,3, 2,4,2,4,2,4)
'   m <- lm(y ~ x + I(k==2) + I(k==3) + I(k==4)); coef(summary(m))[, 1:2]
' gives -0.180872483221477 1.152348993288591 0.641946308724831
' 1.495302013422817 3.290492170022370 and the standard errors
' 0.4280331240678819 0.0930726743420821 0.4419727221132236
' 0.5411037493591496 0.4661383320669025. Two-stage least squares with
' the regressors as their own instruments (the dummies expanded in both
' lists alike) gives the same numbers.
' Then the refusals of the list words: an MA term, a zero AR order, a
' non-integer key value.
%tmp = @temppath
run(20) pool_expand_ls_body.txt
