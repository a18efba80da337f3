' tolerance: 1e-6
' Weights kept with a pool's estimates. On Grunfeld's ten firms: ITER=NONE
' on a pool never weighted is refused; after one-step cross-section
' weights it re-uses them (the same coefficients, the note says so). The
' omitted variables test of a random-effects pool estimates its test
' equation with the pool's random components: R's F and coefficients of
' the quasi-demeaned regressions with plm's theta of the pool's equation:
'   p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   th <- ercomp(plm(inv ~ value, p, model = "random"))$theta   # 0.7574479
'   m <- function(v) ave(v, Grunfeld$firm); s <- function(v) v - th * m(v)
'   u <- lm(s(inv) ~ 0 + I(rep(1 - th, 200)) + s(value) + s(capital), Grunfeld)
'   r <- lm(s(inv) ~ 0 + I(rep(1 - th, 200)) + s(value), Grunfeld)
'   coef(u); F = (SSR(r) - SSR(u)) / (SSR(u) / 197) = 294.8597
' Then cross-section SUR on 112 and 113 cross-sections of 120 periods:
' the 112 x 112 residual covariance (50,624 bytes) is kept, the 113 x 113
' one (51,528 bytes) only with KEEPWGTS.
%tmp = @temppath
run(20) pool_kept_weights_body.txt
