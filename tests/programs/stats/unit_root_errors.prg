' The refusals of the unit-root view, each logged and the run going on:
' KPSS and Ng-Perron without a constant (1131), a third difference (1130),
' MINLAG without MAXLAG (1133), 13 integrated series (1134), an unknown
' option and a lag that is not a number (1014). A constant series without
' deterministic terms stops the lag search at its zero residual variance
' (74), and with a fixed lag its lagged level has no variance: error 15,
' not an empty result. A sample without observations gives error 29.
run(20) unit_root_errors_body.txt
