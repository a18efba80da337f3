' The refusals of HPF, BPF, SMOOTH and RESAMPLE, each logged and the run
' going on, and nothing left behind by a refused command: output names
' that are illegal (17), of another type (72), a formula series, which
' cannot be modified (481), or the source (1166, 451, 1120); bad options
' (1014), a missing MA vector (182), an MA order above the lag (998), bad
' periods (1164) and lags (1165); a gap inside the sample (1056) and too
' few observations (29); SMOOTH's cycle (825) and its dialog in a program
' (80); RESAMPLE's name count (716), a name of another type (83), gaps
' under blocks, zero weights and a missing weight series.
run(40) filter_errors_body.txt
