' tolerance: 1e-12
' A loop's statements that call functions give on every pass what they
' give on the first, errors included: the body runs with an error limit,
' and on later passes a square root of a negative number and an
' exponential that overflows are asked for, and on the first a logarithm
' of zero; each error leaves its target as it was.
' Expected values: python3 -c "import math
' print(sum(2*math.sqrt(i) for i in range(1,5)), math.sqrt(0)+1, math.log(3),
'       28 % 3 + math.floor(4/4 + 0.5) + 4, math.exp(600))"
' gives 12.292528739883945 1.0 1.0986122886681098 6 3.7730203009299397e+260.
run(6) loop_functions_body.txt
