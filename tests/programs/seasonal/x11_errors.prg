' mask: ostrel-seasonal-\d+
' The errors of X11, each logged and the run going on: trading-day
' adjustment (the program's message, then no table), holiday adjustment
' of an additive run (237), sliding spans on 107 months (238), 35 months
' (289), a zero with the multiplicative method, a badly scaled value
' (1116), mode R after mode W (no table), 241 months (236) and trading day
' on a quarterly page (291).
run(20) x11_errors_body.txt
