' program: ../../../examples/usmacrog.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on Greene's US macro data. Checked against R 4.2:
' urca::ur.df(log(gdp), "trend", lags = 4) tau3 -2.504457; the VAR's GDP
' equation by lm on two lags of both growth rates 0.104094, -0.078396,
' 0.315981, 0.254387, 0.003162; the Granger F by anova 7.2775 (p 0.000894).
