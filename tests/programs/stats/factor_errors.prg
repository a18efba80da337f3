' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The errors and edge cases of factor objects, each logged and the run
' going on: members of an object never estimated (@VALID 0 without an
' error, 186 for the others, 635 for its output), an argument no member
' takes (105), p = 4 and m = 3 by ML
' (1311), a singular matrix by ML (15), a zero-factor model, a user matrix
' without observations ("Not specified") and with an expression for them
' (" = 100"), a d.f. adjustment as large as the observations (1170), 10,000
' parallel-analysis replications accepted and 10,001 refused (713), PACE
' with p < 2m + 1 (1311, before any pivoting), and the loadings of a
' one-factor model and of a zero-factor one (1312). The numbers shown
' come from python3 with numpy over ability.cov's matrix C: the zero-factor
' discrepancy 0.5*((C - diag(diag(C)))**2).sum() = 11420.22, the PF loadings
' v[:, -1]*sqrt(w[-1]) of eigh(C - diag(1/diag(inv(C)))) with their
' discrepancy 0.5*((l l' + diag(diag(C) - l**2) - C)**2).sum() = 809.0648, and the ML
' uniquenesses those of R's factanal (times the variances). FACTEST
' estimates an untitled object and shows its output; without a source in a
' program it is error 80.
run(20) factor_errors_body.txt
