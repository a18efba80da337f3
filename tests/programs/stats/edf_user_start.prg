' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' Starting values from the coefficient vector: with the option S the
' Weibull fit starts from C(1) = 3 and C(2) = 0.8 (the settings lines show
' them) and reaches the estimates the moment starts give (scale 2.016279,
' shape 1.533669: the root of the profile score in R, see edf_tests.prg);
' C keeps its values after that fit and after one that fails (an
' observation at -1 outside the Weibull support, error 612, logged).
%tmp = @temppath
run(10) edf_user_start_body.txt
