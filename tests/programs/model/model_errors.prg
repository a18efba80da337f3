' The errors of model commands as a user meets them, each reported and
' the program going on (RUN's error count of 20): TRACE with an argument,
' overrides of Baseline, out-of-range and bad solve options, static and
' stochastic solves of a model with a lead, scenario errors, and a sample
' that lags and leads leave empty; CONTROL with a trajectory of NA only
' (with one NA, values are found and nothing is reported).
wfcreate u 5
run(20) model_errors_body.txt
