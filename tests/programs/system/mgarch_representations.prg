' tolerance: 1e-5
' The representations view of an ARCH system: the estimation command, the
' equations as estimated and with the estimates substituted, and then the
' variance equations of the covariance specification. The constant is
' gretl 2022c's (open b-g.gdt; garch 1 1 ; Y const; printf "%.12g",
' $coeff gives -0.00619040078433; b-g.gdt's Y is bg_data.txt, and
' mgarch_univariate.prg checks the whole fit).
wfcreate(wf=bg) u 1974
read bg_data.txt y
system s
s.append y = c(1)
s.arch(backcast=1, c=1e-10) @diagvech c(indef) arch(1,indef) garch(1,indef)
s.representations
