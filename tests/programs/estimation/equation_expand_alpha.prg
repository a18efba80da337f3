' tolerance: 1e-10
' An alpha classifier makes its dummies in an equation as a numeric one
' does: its observations are missing only where its text is empty, so
' REGION="north" stays a regressor beside C once @DROPLAST has dropped the
' last category. Expected values from R:
'   y <- (0:5)^2; north <- as.numeric(0:5 < 3)
'   s <- summary(lm(y ~ north))$coefficients; s[, 1]; s[2, 2]
%tmp = @temppath
wfcreate u 1 6
series y = @trend^2
alpha region = @iif(@trend < 3, "north", "south")
output(t) {%tmp}/equation-expand-alpha
equation e1.ls y c @expand(region, @droplast)
output off
!n = e1.@ncoef
shell echo {!n}
!a = c(1)
shell echo {!a}
!b = c(2)
shell echo {!b}
!s = e1.@stderrs(2)
shell echo {!s}
