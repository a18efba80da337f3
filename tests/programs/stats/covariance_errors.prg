' The errors of the covariance and principal-components views, each logged
' and the run going on: keywords of two methods (713), a fractional
' frequency weight (706), weights that leave no row (29), a maximum number
' of components of 0 (713), MAKEPCOMP with nothing to save (713), scores
' with Kendall's tau (1320), and a loadings graph of one component (1312).
run(10) covariance_errors_body.txt
