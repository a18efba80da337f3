' A specification with ARMA terms is read (its terms are checked) and its
' estimation refused clearly until ARMA estimation exists; the program
' stops there.
wfcreate(wf=ar) u 20
series x = @trend
series y = x + @mod(x, 3)
ls y c x ar(1) sar(4) ma(2)
