' A formula with a bracket of ARMA terms is read (its terms are checked)
' and its estimation refused clearly until formula ARMA estimation exists;
' the program stops there.
wfcreate(wf=ar) u 20
series x = @trend
series y = x + @mod(x, 3)
ls y = c(1) + c(2)*x + [ar(1)=c(3)]
