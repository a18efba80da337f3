' The views of a system refused or answered without estimates, each error
' logged while the run goes on: JACOBIAN(V) at a date outside the page
' (41, before and after it), views that need estimates on an unestimated
' system (635: STATS, WALD, RESIDCOV, REPRESENTATIONS),
' MAKEMODEL (635 unestimated, "not available yet" once
' estimated), ENDOG of an empty system (84). GRADS of collinear
' regressors at c = 0: the sums are -2 * sum(wages * consump) =
' -98575.82 and its mean over 22 observations -4480.71909091 (R:
' d <- read.table("klein_data.txt"); -2*sum(d$V12*d$V1)), the zero
' coefficient's gradient 0, and the Newton direction NA without an error;
' DERIVS leaves out the coefficient whose derivative is 0.
%tmp = @temppath
run(20) system_views_errors_body.txt
