' The errors of the hypothesis tests on series, each logged and the run
' going on: TESTBY without a classifier in a program (80), TESTBY over a
' classifier of more than 10000 categories without NOLIMIT (56), TESTBTW of
' a one-series group (626), TESTSTAT without a test (80, with its detail),
' a median test where every value equals the hypothesised median (29),
' BDSTEST with a dimension of 1 (54), a negative epsilon (603) and a
' missing value inside the sample (99).
run(20) hypothesis_errors_body.txt
