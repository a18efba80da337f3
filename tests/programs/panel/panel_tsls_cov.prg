' tolerance: 1e-8
' TSLS with cross-section fixed effects and its White period and White
' cross-section covariances, and the White cross-section
' covariance of the within fit (robust to correlation across firms in a
' year: clustered by year) with its degrees of freedom correction
' n/(n - k) and without it (NODF), and the White period covariance
' (clustered by firm), on Grunfeld's panel.
' Expected values from R (plm 2.6, sandwich):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   iv <- plm(inv ~ value | capital + I(capital^2), p, model = "within"); coef(iv); sqrt(diag(vcov(iv)))
'   fe <- plm(inv ~ value + capital, p, model = "within")
'   v <- vcovHC(fe, method = "arellano", cluster = "time", type = "HC0")
'   sqrt(diag(v)) * sqrt(200/188); sqrt(diag(v))
'   w <- vcovHC(fe, method = "arellano", cluster = "group", type = "HC0"); sqrt(diag(w)) * sqrt(200/188)
' and the same covariances of the instrumental fit (its k_eff 2 + 9):
'   sqrt(diag(vcovHC(iv, method = "arellano", cluster = "group", type = "HC0"))) * sqrt(200/189)
'   sqrt(diag(vcovHC(iv, method = "arellano", cluster = "time", type = "HC0")))
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-tsls-cov
equation iv.tsls(cx=f) inv c value @ capital capital^2
equation cw.ls(cx=f, cov=cxwhite) inv c value capital
equation cn.ls(cx=f, cov=cxwhite, nodf) inv c value capital
equation pw.ls(cx=f, cov=perwhite) inv c value capital
equation ip.tsls(cx=f, cov=perwhite) inv c value @ capital capital^2
equation ic.tsls(cx=f, cov=cxwhite, nodf) inv c value @ capital capital^2
output off
for %e iv cw cn pw ip ic
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  for !i = 2 to @rows(b)
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
next
