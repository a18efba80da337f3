' The errors of SEAS, each logged and the run going on: 47 observations
' (405; 48 run), a zero inside the sample with the multiplicative method
' (404; the additive one runs), the source as its own destination (451),
' a missing value inside the sample (99), a sample with a gap (99) and an
' annual page (403).
run(10) seas_errors_body.txt
