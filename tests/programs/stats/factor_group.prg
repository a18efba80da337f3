' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 2e-6
' The factor analysis of a group as a user types it: FACTOR on a group
' with a method estimates an untitled factor object from the members and
' shows its output; without a method it would ask for the specification
' sheet, which a program cannot show (error 80), and so would FACTOR
' without a name. Expected numbers from R 4.2, with t <- 0:59,
' f <- sin(t*0.37) and the six series below:
'   fa <- factanal(cbind(x1, ..., x6), factors=1, rotation="none",
'         control=list(opt=list(factr=1, pgtol=0)))
'   fa$uniquenesses 0.2034145594 0.3561433164 0.5756270111 0.1745366232
'   0.7344773992 0.3500012054, fa$loadings 0.8925163530 0.8024068060
'   0.6514391757 0.9085501509 0.5152888436 0.8062250267 (the
'   communalities their squares), fa$criteria["objective"]
'   0.00699272823624.
run(20) factor_group_body.txt
