' The errors of X12, each logged and the run going on: an ARIMA model and
' the spectra, which the program does not support (its messages, then
' 1101), an ARIMA model with automatic model selection (1104), sliding
' spans with history (1105), an output named as the source (451), 35
' months (289), a zero with the log-additive mode (the additive mode
' runs), and 601 months (1100).
run(20) x12_errors_body.txt
