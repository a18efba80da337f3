' The errors of TRAMOSEATS that come before the libraries are looked for,
' each logged and the run going on: 35 months (29), 601 months (1150), a
' weekly page (1151), a base name of 21 characters (998), an output name
' held by a table (72), OPT with an ordinary option in either order (1410),
' a regressor that is not a series (1156), and REGNAME with IUSER=1 (1161).
run(20) tramo_errors_body.txt
