' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A Granger regression that cannot be solved shows NA cells and no error:
' a series against itself has its own lags twice among the regressors.
' The pair's observations are those where X and its first lag are present:
' 30 less observation 1 (no lag) and observations 6 and 7 (X missing at
' 6). A pair without a common observation gets no rows: A is present only
' on observations 1 to 15, B only on 16 to 30.
%tmp = @temppath
wfcreate u 30
series x = @sin(1.3 * @trend) + 0.1 * @trend
smpl 6 6
x = na
smpl @all
series a = @trend
series b = @trend
smpl 16 30
a = na
smpl 1 15
b = na
smpl @all
group dup x x
group apart a b
shell mkdir -p {%tmp}/stats-granger
output(t) {%tmp}/stats-granger/views
pon
dup.cause(1)
apart.cause(1)
poff
output off
shell cat {%tmp}/stats-granger/views.txt
