' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The errors of CLASSIFY and STATBY, each logged and the run going on:
' one quantile (80 in a program), a limit that is no number, scalar or
' matrix (713 with its detail), no bins and a step grid whose end lies
' before its start (80), data below a grid with range errors (194 naming
' the grid start and the data minimum), a grid of more bins than a 32-bit
' count holds (628), then a value list of a matrix (row by row), a scalar,
' a vector and an expression, an output named by a matrix (72, no value
' map left behind); STATBY without a statistic, with a quantile
' of 1, without a classifier (80, with its detail) and with 20 categories
' where 20 observations give an average count below 2 (binned into at most
' 5 ranges); STATBY over a classifier of more than 10000 categories without
' NOLIMIT (56), and by 24 classifiers of one category each, whose 2^24
' margin positions are refused (628).
run(20) binning_errors_body.txt
