' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' PDL terms under first differences and orthogonal deviations: a
' polynomial distributed lag of capital (3 lags, order 2) in a GMM equation
' on Grunfeld's panel (plm's data set) with value, the PDL variables
' (PDL(*)) and capital as instruments. The PDL variables are formed inside
' each firm and then transformed like the other variables, so both samples
' run from 1939 (the transformation needs 1938, the first year with three
' lags); the representations write the PDL variables in differences.
' Expected values written in R from the transformations
' (Rscript pdl_differences_peer.R, beside this file).
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
equation ed.gmm(cx=fd) inv value pdl(capital,3,2) @ value pdl(*) capital
ed.representations
equation eo.gmm(cx=od) inv value pdl(capital,3,2) @ value pdl(*) capital
