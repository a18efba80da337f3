' tolerance: 1e-9
' FORECAST and FIT with B=FA: the MA filter and its backcast run over the
' data before the forecast's start, not over the estimation sample. An
' MA(1) equation estimated over 2..40, forecast from 21 (inside the
' sample) and from 41 (just after it, where both choices see the same data).
' Expected values from Python 3 (Box-Jenkins backcasting written out, with
' the coefficients ostrel estimates):
'   import math
'   e = [((t*7919) % 1013)/1013 - 0.5 + 0.3*math.sin(5.1*t*t) for t in range(1, 61)]
'   y = [None] + [1 + e[i] + 0.5*e[i-1] for i in range(1, 60)]
'   c, th = 1.04882316378893, 0.759568424687917
'   def inn(x):                      # backward pass, backcast e0, forward pass
'       a = [0.0]*(len(x) + 1)
'       for i in range(len(x) - 1, -1, -1): a[i] = x[i] - th*a[i + 1]
'       prev, out = th*a[0], []
'       for v in x: prev = v - th*prev; out.append(prev)
'       return out
'   fa = inn([v - c for v in y[1:20]])          # observations 2..20
'   c + th*fa[-1]                               0.6469116916285034  (21, B=FA)
'   c + th*((y[20] - c) - th*fa[-1])            0.8396153609886262  (22, FIT B=FA)
'   est = inn([v - c for v in y[1:40]])         # the estimation sample 2..40
'   c + th*est[18]                              0.6469040534721242  (21, default)
'   c + th*est[-1]                              0.8462642225185566  (41, either)
' The first line printed is ostrel's estimate, the input of the lines above.
' A dynamic forecast is C + theta*e(20) at 21, then C.
%tmp = @temppath
wfcreate u 60
series t = @trend + 1
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series y2 = 1 + e + 0.5*e(-1)
smpl 2 40
output(t) {%tmp}/forecast-ma-backcast
equation eq2.ls y2 c ma(1)
output off
vector c2 = eq2.@coefs
!c = c2(1)
!th = c2(2)
shell echo {!c} {!th}
smpl 21 40
eq2.fit(b=fa) ffa
eq2.fit fdef
eq2.forecast(backcast=fa) dfa
eq2.forecast ddef
!a = @elem(ffa, "21")
!b = @elem(ffa, "22")
!d = @elem(fdef, "21")
shell echo {!a} {!b} {!d}
!a = @elem(dfa, "21")
!b = @elem(dfa, "22")
!d = @elem(ddef, "21")
shell echo {!a} {!b} {!d}
smpl 41 60
eq2.forecast(b=fa) p1
eq2.forecast p2
!a = @elem(p1, "41")
!b = @elem(p2, "41")
shell echo {!a} {!b}
