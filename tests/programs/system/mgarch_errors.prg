' What multivariate ARCH estimation refuses, each error logged while the
' run goes on: a variance text that names no model (1912), BEKK with
' variance targeting (1433), a lag of 10 or a bare ARCH word (1432), no
' constant (1417), a rank-2 constant of three equations (1424), no ARCH or
' GARCH term (1406), a backcast weight above 1 (1421), robust standard
' errors with t errors (1425), asymmetric terms in a correlation model, another equation's
' dependent variable on the right (1431), a
' sample with a gap (432), also one that a variance regressor's NA
' opens (432), and 16 observations for 10 coefficients of two
' equations (29: 2 (16 - 12) < 10; 17 pass); the likelihood contributions of a SUR system
' (77, also for the LOGLIKE graph) and of an unestimated system (635). MAKELOGLIKE takes LOGLIKE01,
' then LOGLIKE02, and the contributions add up to the log likelihood.
%tmp = @temppath
run(30) mgarch_errors_body.txt
