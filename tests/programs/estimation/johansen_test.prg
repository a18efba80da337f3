' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The Johansen test of the Danish money demand data (LRM LRY IBO IDE,
' gretl's denmark.gdt written out as denmark_data.txt) as a user types it:
' a VAR's COINT view with the Osterwald-Lenum values in trend case C, and
' the summary over the five trend assumptions. Expected values:
'   eigenvalues, trace and maximum-eigenvalue statistics: statsmodels 0.13.5
'   coint_johansen(x, 0, 1) .eig .lr1 .lr2 (0.448214255672667, ...,
'   48.803730957707, 17.29017198119105, 7.144888376823752, 0.5560157619043323);
'   the normalised relation of rank 1 and its errors: statsmodels
'   VECM(x, k_ar_diff=1, coint_rank=1, deterministic="co").fit() beta,
'   stderr_beta, alpha, stderr_alpha (-0.9756548952928904, 0.13595747495691873,
'   ...); the log likelihoods by rank: gretl 2022c `vecm 2 r LRM LRY IBO IDE`
'   $lnl (rank 1: 644.75421068456092) and rank 0 that less 48.8037/2; the
'   unrestricted vectors b'S11b = I and their alpha: gretl `coint2 2 LRM LRY
'   IBO IDE` beta and alpha, up to the sign of each vector (19.902, -19.417,
'   -107.64, 82.839 for the first); the summary's log likelihoods: gretl
'   `vecm 2 r ... --nc|--rc|(none)|--crt|--ct` $lnl (A 1: 635.49763614,
'   B 2: 648.92546603, C 1: 644.75421068, D 3: 657.68811622, E 1:
'   645.61178203); its selected ranks from those statistics and the 5%
'   Osterwald-Lenum values. The VAR's own estimates are gretl's `var 1 LRM
'   LRY IBO IDE` (LRM_1 0.755611 (0.0977078), log-likelihood 639.0211).
%tmp = @temppath
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
var v.ls 1 1 lrm lry ibo ide
output(t) {%tmp}/johansen
pon
v.coint(c, cvtype=ol) 1 1
v.coint(s, cvtype=ol) 1 1
poff
output off
shell cat {%tmp}/johansen.txt
