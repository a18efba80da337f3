' tolerance: 1e-9
' How a panel equation reads its specification, case by case on
' Grunfeld's panel, each refusal logged while the run goes on: under
' firm fixed effects C is inserted as the second word when the list has
' none (e1) and stays where it is written (e2, VALUE first); @LEV() is
' read as its contents without differencing (e3); a list whose regressors
' hold coefficients is estimated as the formula it means (e4); a PDL term
' of 4 lags and order 2 has 3 coefficients without a constraint, 2 with
' constraint 1 or 2 and 1 with constraint 3 (e5 to e8, beside C); PDL
' lags below 1 are an incomplete PDL (e9) and a 25th ARMA term is too
' many (e10). Expected values from R 4:
'   g <- read.table("grunfeld_data.txt"); names(g) <- c("firm","yr","inv","value","capital")
'   f <- lm(inv ~ value + factor(firm), g)
'   coef(f)["value"]                                        # 0.1898775618
'   mean(g$inv) - coef(f)["value"] * mean(g$value)          # C, -59.42871994
%tmp = @temppath
run(30) specification_cases_body.txt
