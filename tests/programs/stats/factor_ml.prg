' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 2e-6
' Factor analysis by maximum likelihood as a user types it: ability.cov
' (112 observations) with two factors, its output, goodness-of-fit summary
' and members; Harman74.cor (145 observations) with four; six series with
' one; and the objects through a saved and reopened workfile, with the
' workfile dumper's reading of their records. Expected numbers from R 4.2:
'   f <- factanal(factors=2, covmat=ability.cov, rotation="none",
'        control=list(opt=list(factr=1, pgtol=0)))
'   objective 0.0571602168, STATISTIC 6.10661650 (the Bartlett chi-square),
'   PVAL 0.191326315, uniquenesses times diag(ability.cov$cov);
'   the other statistics by their formulas in R (written out beside the
'   unit test fit_statistics_test.cpp): chi-square (N - 1) F = 6.344784, RMSR 0.627129,
'   GFI 0.969117, RMSEA 0.072671, CFI 0.990995;
'   h <- factanal(factors=4, covmat=Harman74.cor, rotation="none",
'        control=list(opt=list(factr=100))): STATISTIC 226.6838447, PVAL
'   0.022395591, 186 df, uniquenesses 0.4384646 0.7800939 0.6435157;
'   with t <- 0:59, f <- sin(t*0.37) and the six series below,
'   factanal(cbind(x1, ..., x6), factors=1, rotation="none",
'   control=list(opt=list(factr=1, pgtol=0))): objective 0.00699272823624,
'   STATISTIC 0.3880964171, uniquenesses 0.2034146 0.3561433 0.5756270
'   0.1745366 0.7344774 0.3500012.
%tmp = @temppath
wfcreate u 60
sym(6) ability
ability.fill 24.641, 5.991, 33.520, 6.023, 20.755, 29.701, 6.700, 18.137, 1.782, 4.936, 7.204, 149.831, 19.424, 31.430, 50.753, 12.711, 4.757, 9.075, 52.604, 66.762, 135.292
factor f1.ml(n=2) ability 112
show f1.output
show f1.fitstats
!o = f1.@objective
shell echo objective {!o}
!b = f1.@bartlett
!bp = f1.@bartlettprob
shell echo bartlett {!b} {!bp}
!q = f1.@params(1)
!q0 = f1.@params
!df = f1.@chisqdf
shell echo parameters {!q} {!q0} {!df}
vector u = f1.@unique
show u
sym(24) harman
harman.fill 1.000, 0.318, 0.403, 0.468, 0.321, 0.335, 0.304, 0.332, 0.326, 0.116, 0.308, 0.314, 0.489, 0.125, 0.238, 0.414, 0.176, 0.368, 0.270, 0.365, 0.369, 0.413, 0.474, 0.282, 1.000, 0.317, 0.230, 0.285, 0.234, 0.157, 0.157, 0.195, 0.057, 0.150, 0.145, 0.239, 0.103, 0.131, 0.272, 0.005, 0.255, 0.112, 0.292, 0.306, 0.232, 0.348, 0.211, 1.000, 0.305, 0.247, 0.268, 0.223, 0.382, 0.184, -0.075, 0.091, 0.140, 0.321, 0.177, 0.065, 0.263, 0.177, 0.211, 0.312, 0.297, 0.165, 0.250, 0.383, 0.203, 1.000, 0.227, 0.327, 0.335, 0.391, 0.325, 0.099, 0.110, 0.160, 0.327, 0.066, 0.127, 0.322, 0.187, 0.251, 0.137, 0.339, 0.349, 0.380, 0.335, 0.248, 1.000, 0.622, 0.656, 0.578, 0.723, 0.311, 0.344, 0.215, 0.344, 0.280, 0.229, 0.187, 0.208, 0.263, 0.190, 0.398, 0.318, 0.441, 0.435, 0.420, 1.000, 0.722, 0.527, 0.714, 0.203, 0.353, 0.095, 0.309, 0.292, 0.251, 0.291, 0.273, 0.167, 0.251, 0.435, 0.263, 0.386, 0.431, 0.433, 1.000, 0.619, 0.685, 0.246, 0.232, 0.181, 0.345, 0.236, 0.172, 0.180, 0.228, 0.159, 0.226, 0.451, 0.314, 0.396, 0.405, 0.437, 1.000, 0.532, 0.285, 0.300, 0.271, 0.395, 0.252, 0.175, 0.296, 0.255, 0.250, 0.274, 0.427, 0.362, 0.357, 0.501, 0.388, 1.000, 0.170, 0.280, 0.113, 0.280, 0.260, 0.248, 0.242, 0.274, 0.208, 0.274, 0.446, 0.266, 0.483, 0.504, 0.424, 1.000, 0.484, 0.585, 0.408, 0.172, 0.154, 0.124, 0.289, 0.317, 0.190, 0.173, 0.405, 0.160, 0.262, 0.531, 1.000, 0.428, 0.535, 0.350, 0.240, 0.314, 0.362, 0.350, 0.290, 0.202, 0.399, 0.304, 0.251, 0.412, 1.000, 0.512, 0.131, 0.173, 0.119, 0.278, 0.349, 0.110, 0.246, 0.355, 0.193, 0.350, 0.414, 1.000, 0.195, 0.139, 0.281, 0.194, 0.323, 0.263, 0.241, 0.425, 0.279, 0.382, 0.358, 1.000, 0.370, 0.412, 0.341, 0.201, 0.206, 0.302, 0.183, 0.243, 0.242, 0.304, 1.000, 0.325, 0.345, 0.334, 0.192, 0.272, 0.232, 0.246, 0.256, 0.165, 1.000, 0.324, 0.344, 0.258, 0.388, 0.348, 0.283, 0.360, 0.262, 1.000, 0.448, 0.324, 0.262, 0.173, 0.273, 0.287, 0.326, 1.000, 0.358, 0.301, 0.357, 0.317, 0.272, 0.405, 1.000, 0.167, 0.331, 0.342, 0.303, 0.374, 1.000, 0.413, 0.463, 0.509, 0.366, 1.000, 0.374, 0.451, 0.448, 1.000, 0.503, 0.375, 1.000, 0.434, 1.000
factor f2.ml(n=4, c=1e-10) harman 145
!b = f2.@bartlett
!bp = f2.@bartlettprob
shell echo harman {!b} {!bp}
vector u2 = f2.@unique
show u2
series t = @trend
series f = sin(t*0.37)
series x1 = f + 0.5*cos(t*1.3)
series x2 = 0.8*f + 0.6*sin(t*2.1)
series x3 = 0.6*f + 0.7*cos(t*0.9+1)
series x4 = 0.9*f + 0.4*sin(t*3.3)
series x5 = 0.5*f + 0.8*cos(t*2.7)
series x6 = 0.7*f + 0.5*sin(t*1.7+2)
group g x1 x2 x3 x4 x5 x6
factor f3.ml(n=1, c=1e-12, showopts) g
show f3.output
shell mkdir {%tmp}/factor
wfsave {%tmp}/factor/fa.wf1
wfclose
wfopen {%tmp}/factor/fa.wf1
!o = f1.@objective
shell echo reopened {!o}
show f3.output
shell /usr/bin/python3 ../../../tools/wf1_dump.py {%tmp}/factor/fa.wf1 | grep "type=17"
