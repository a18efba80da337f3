' The errors of the EDF test view, each logged and the run going on:
' constant data (74), Weibull and chi-square data outside their support
' (612 naming the first such observation: -2 is the first value), Pareto
' data below the given k = 1 (612), two observations for two estimated
' parameters (29), and parameters that are not usable (188 with the
' description of the first bad one). The tenth error would halt.
run(10) edf_errors_body.txt
