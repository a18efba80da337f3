' program: ../../../examples/usaccdeaths.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on US accidental deaths. Checked against R 4.2:
' arima(USAccDeaths, order = c(1,1,0), seasonal = c(1,1,0), method = "CSS")
' ar1 -0.4143, sar1 -0.3551; on 1973-1977, -0.459247 and -0.401186, whose
' predict(m, 12) gives 8102.341, 7524.655, ..., 9093.808 for 1978.
