' The tests of panel effects refuse what they cannot test: an equation
' without estimates, one estimated off a panel page (ordinary estimates),
' and one estimated on a panel page without effects; each error is logged
' while the run goes on.
%tmp = @temppath
run(9) equation_panel_tests_body.txt
