' The structural views of a time-varying model on a quarterly page, typed
' as a user would: y_t = x_t sv1_t + e_t (var 2), sv1_t = 0.5 sv1_t-1 + w_t
' (var 1), x = 1, 2, ... from 1990Q1. Expected numbers by hand: the loading
' Z is x at the observation asked (1 at 1990Q1, the first in a program; 7
' at 1991Q3), the transition 0.5; the covariances are constant (no
' observation in their title); the stationary prior of the state is
' 1/(1 - 0.5^2) = 1.333333 and its mean 0; a date outside the page is
' error 41.
wfcreate q 1990q1 1994q4
series x = @trend + 1
series y = sin(@trend)
sspace s1
s1.append @signal y = x*sv1 + [var = 2]
s1.append @state sv1 = 0.5*sv1(-1) + [var = 1]
show s1.structure(v)
show s1.structure(v) 1991q3
show s1.structure
show s1.structure(c, v)
show s1.stateinit(c)
show s1.stateinit
show s1.structure(v) 2001q1
