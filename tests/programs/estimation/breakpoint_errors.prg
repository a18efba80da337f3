' What the breakpoint tests refuse, each error logged while the run goes
' on: breakpoints at the sample's first observation and after its last,
' trimmings that are not in the list or leave no candidate, an empty or
' foreign list after "@", "@" on a nonlinear equation, a two-stage least
' squares equation, an equation without estimates, a breakpoint in a gap
' of the sample of an equation tested by regimes, a factor with one value,
' a regime whose regressors are singular, a Chow forecast test with
' too few observations before the breakpoint, and a date given twice (an
' empty regime) on the linear and the regime routes; and CHOW and
' CHOWFORECAST typed without a date, which a program cannot be asked for.
%tmp = @temppath
run(30) breakpoint_errors_body.txt
