' program: ../../../examples/denmark.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on the Danish money data. Checked against R urca 1.3:
' ca.jo(denmark[, c("LRM", "LRY", "IBO", "IDE")], type = "trace",
' ecdet = "none", K = 2, spec = "transitory"): trace statistics 48.80373,
' 17.29017, 7.144888, 0.556016; eigenvalues 0.448214, 0.174215, 0.116901,
' 0.010436; the ADF test of LRM: ur.df(LRM, "drift", lags = 1) tau2 -0.271273.
