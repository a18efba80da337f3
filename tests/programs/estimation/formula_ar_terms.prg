' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' AR terms in a formula filter its residuals r = y - f(b) into u_t = r_t -
' phi r_(t-1), over rows 2..20 of x = 0..19, y = 1 + 0.5 x^1.2 + mod(x, 3).
' Expected numbers from R, res(b) the vector of u over t <- 2:20, minimised
' by nlminb (rel.tol=1e-15) and polished by Gauss-Newton steps on J <-
' numDeriv::jacobian(res, b) (nls from there agrees), standard errors
' sqrt(diag(sum(u^2)/(19 - k) solve(crossprod(J)))), tss about mean(y[t]),
' log L -19/2 (1 + log(2 pi) + log(sum(u^2)/19)):
'   linear: 1.019201229169725 0.920718541933376 -0.359447323020216, se
'     0.2975777106287699 0.0266601822832529 0.2373331097317203, SSR
'     11.951688250222, R2 0.976080208599685, adjusted 0.973090234674645,
'     log L -22.5559510022054, AIC 2.69010010549531, SC 2.83922204957422,
'     HQ 2.71533746323912, DW 2.313416
'   power (from 1, 0.5, 1, 0): 1.924403393082006 0.535677597275772
'     1.175357304665854 -0.472482616409323, se 0.4421709580590312
'     0.1378458270741788 0.0837365527256158 0.2198625814123685, SSR
'     9.12533759276848, R2 0.981736791731292, adjusted 0.97808415007755,
'     log L -19.99268333370142, AIC 2.52554561407383, SC 2.72437487284572,
'     HQ 2.55919542439892, DW 2.953193
'   mean(y[t]) 10.23509, sd 5.268654.
' An MA term in a formula is refused (error 87) and the program stops.
wfcreate(wf=ar) u 20
series x = @trend
series y = 1 + 0.5*x^1.2 + @mod(x, 3)
equation e1.ls(c=1e-12) y = c(1) + c(2)*x + [ar(1)=c(3)]
e1.output
c(1) = 1
c(2) = 0.5
c(3) = 1
c(4) = 0
equation e2.ls(c=1e-12) y = c(1) + c(2)*x^c(3) + [ar(1)=c(4)]
e2.output
ls y = c(1) + c(2)*x + [ma(1)=c(3)]
