' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: [VF]\d+ +[-0-9. ]+
' mask: objective\*?: +[-0-9.]+
' tolerance: 1e-5
' Rotation of the ML loadings of ability.cov's correlation matrix, each
' error logged and the run going on: ROTATEOUT before any rotation (1316),
' simplimax with fraction 0.05 on 6 x 2 loadings, k = floor(5*2*0.05) = 0
' (1912), 10,001 random starts (1912), a 3 x 3 user start for two factors
' (16), a target without a name (1317), varimax without and with Kaiser
' rows against R, promax with "type=orth" staying oblique, one seed giving
' one rotation twice, ten chained rotations kept and the eleventh refused
' (1318) with its rotation stored, the rotation and its ten-entry history
' read back from a saved workfile (a further chained rotation refused
' again; the workfile dumper reads record 111 inside record 110), and ROTATECLEAR leaving nothing to show.
' The loadings come from Rscript: L <- unclass(factanal(covmat=ability.cov,
' factors=2, rotation="none", control=list(opt=list(factr=1, pgtol=0)))$loadings);
' varimax(L, normalize=FALSE, eps=1e-14)$loadings gives 0.5158686226
' 0.9613707067 0.5278781986 0.8532113108 (rows 1 and 5 of factor 1, rows 1
' and 3 of factor 2), and normalize=TRUE gives 0.5011376133 0.9568017462
' 0.5418827556 0.8592776334. The tables' numbers are masked: only these
' and the messages are compared.
%tmp = @temppath
run(20) factor_rotate_body.txt
