' tolerance: 1e-5
' The other estimation methods on the correlation matrix of ability.cov,
' typed as procedures of one object: the discrepancy and the uniquenesses
' of each against its peer.
'   ULS and GLS (no peer estimates them directly): the minima R's optim
'   finds over psi, Rscript -e 'R <- cov2cor(ability.cov$cov); m <- 2;
'   uls <- function(psi) 0.5*sum(eigen(R - diag(psi), symmetric=TRUE)$values[-(1:m)]^2);
'   o <- optim(rep(.5,6), uls, method="L-BFGS-B", lower=1e-6, upper=1,
'   control=list(factr=1, pgtol=0)); o$value; o$par' gives 0.0155426763
'   and 0.43290176 0.62347044 0.16525650 0.79756490 0.06133946 0.33050037;
'   the same with gls <- function(psi) {W <- solve(R); e <- sort(eigen(diag(sqrt(psi))
'   %*% W %*% diag(sqrt(psi)), symmetric=TRUE)$values); 0.5*sum((e[3:6]-1)^2)}
'   gives 0.0580027604.
'   PF and IPF: python3 statsmodels Factor(corr=R, n_factor=2, method='pa',
'   smc=True).fit(maxiter=1) and .fit(maxiter=1000, tol=1e-10): uniquenesses
'   0.425462178 0.592960334 0.384968720 0.779238569 0.252444751 0.297484653
'   and 0.432901775 0.623470520 0.165256955 0.797564907 0.061339571 0.330500621.
'   PCOMP: numpy w, v = eigh(R); 1 - rowsums((v[:, -2:] * sqrt(w[-2:]))**2):
'   0.316209321 0.417066198 0.234026337 0.559482107 0.112683295 0.144021652.
wfcreate u 5
sym(6) r
r.fill 1, 0.46626493273404, 0.551663190180477, 0.340324989232195, 0.576479925702575, 0.514405790851105, 1, 0.572436361493909, 0.193099184200868, 0.262922870510902, 0.239276608467733, 1, 0.445090137382892, 0.354025184203094, 0.356471505982897, 1, 0.183964450481195, 0.218836981560446, 1, 0.791377858846796, 1
factor f
f.uls(n=2, c=1e-12) r 112
!o = f.@objective
shell echo uls {!o}
vector u = f.@unique
show u
f.gls(n=2, c=1e-12) r 112
!o = f.@objective
shell echo gls {!o}
f.pf(n=2) r 112
vector u = f.@unique
show u
f.ipf(n=2, c=1e-16, m=5000) r 112
vector u = f.@unique
show u
f.pcomp(n=2) r 112
vector u = f.@unique
show u
