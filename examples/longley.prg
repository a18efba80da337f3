' Longley's employment data (16 years, 1947-1962): a regression known for
' its near-collinear regressors, which tests the accuracy of least squares.
' The data are R's copy (employment in millions, so the coefficients are the
' certified values of the usual copy divided by 1000).
' Run: ostrel longley.prg (the data file is found beside the program).

%file = @runpath + "/data/longley.csv"
wfopen %file

' The regression of employment on all six regressors.
equation eq_all.ls employed c gnp_deflator gnp unemployed armed_forces population year

' How collinear are the regressors? Their correlation matrix.
group regressors gnp_deflator gnp unemployed armed_forces population year
regressors.cor

' Dropping the regressors that add nothing: the three that matter.
equation eq_small.ls employed c unemployed armed_forces year
' A Wald test that the three dropped coefficients are zero in the full model.
eq_all.wald c(2)=0, c(3)=0, c(6)=0
