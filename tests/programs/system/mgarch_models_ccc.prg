' tolerance: 2e-5
' The data and equations of mgarch_models.prg under the constant-
' correlation models with the default backcast weight 0.7: CCC with a
' common exogenous regressor, with a threshold term and with t errors,
' then FLEXM. mgarch_models.R writes each likelihood out from its
' recursion: at our estimates it equals ours to 1e-11, and the numbers
' below are maxLik's BHHH optimum started there (Rscript mgarch_models.R;
' R 4.2.2, maxLik 1.5-2; the largest move is 3e-5 in the t degrees of
' freedom of 30.06, 2e-7 elsewhere).
%tmp = @temppath
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
system s
s.append y1 = c(1)
s.append y2 = c(2) + c(3)*x
subroutine show(scalar k)
  !l = s.@logl
  shell echo logl {!l}
  vector b = s.@coefs
  for !i = 1 to k
    !b = b(!i)
    shell echo {!b}
  next
endsub
output(t) {%tmp}/estimate
s.arch(c=1e-10) @ccc c arch(1) garch(1) exog(x,common)
output off
call show(11)
output(t) {%tmp}/estimate
s.arch(c=1e-10) @ccc c arch(1) tarch(1) garch(1)
output off
call show(12)
output(t) {%tmp}/estimate
s.arch(c=1e-10, tdist) @ccc c arch(1) garch(1)
output off
call show(11)
' FLEXM fits the model to every pair of equations first: with two
' equations there is no pair beyond the system itself, and the estimates
' are those of the indefinite diagonal VECH model of mgarch_models.prg.
output(t) {%tmp}/estimate
s.arch(c=1e-10, flexm) @diagvech c(indef) arch(1,indef) garch(1,indef)
output off
call show(12)
