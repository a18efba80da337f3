' tolerance: 2e-5
' Two equations (y1 = c(1), y2 = c(2) + c(3)*x) on mgarch_data.txt (600
' rows simulated in R with set.seed(90), a constant-correlation GARCH(1,1)
' with correlation 0.4) under the diagonal variance models with the
' default backcast weight 0.7: indefinite and rank-1 diagonal VECH and
' diagonal BEKK with a full-rank constant (the constant-correlation
' models are in mgarch_models_ccc.prg). mgarch_models.R writes each
' likelihood out from its recursion: at our estimates it equals ours to
' 1e-11, and the numbers below are maxLik's BHHH optimum started there
' (Rscript mgarch_models.R; R 4.2.2, maxLik 1.5-2; the largest move is
' 2e-7).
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
s.arch(c=1e-10) @diagvech c(indef) arch(1,indef) garch(1,indef)
output off
call show(12)
output(t) {%tmp}/estimate
s.arch(c=1e-10) @diagvech c(indef) arch(1,rank1) garch(1,rank1)
output off
call show(10)
output(t) {%tmp}/estimate
s.arch(c=1e-10) @diagbekk c(fullrank) arch(1,diag) garch(1,diag)
output off
call show(10)
