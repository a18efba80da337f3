' tolerance: 1e-9
' RLS and CELLIPSE as a user types them, on statsmodels' macrodata (cpi on
' m1, 1959Q1 to 2009Q3, written out as rls_macro.txt). Expected values: R's
' strucchange recresid and recursive coefficients as statsmodels keeps them
' in regression/tests/results/results_rls_R.csv (rows 1 and 201, observations 3 and 203: rec_resid
' 0.244954345907551 and -22.8916803003747, beta1 and beta2 of row 201
' 16.1941692820864 and 0.133070741096335, which statsmodels'
' RecursiveLS(cpi, add_constant(m1)).fit() recursive_coefficients.filtered
' gives too at the last point). Then the refusals: a name held by a scalar,
' a level of 1, one expression, a bad option and a weighted equation.
%tmp = @temppath
run(30) recursive_ls_cellipse_body.txt
