' The general commands' errors, each logged while RUN's error limit lets
' the body go on: pages that are not there or not named, a workfile that
' is not open, a declaration over an object of another type, transfers
' from missing or wrong sources, formulas without name or expression,
' GENR and SMPL without text in a program, and commands after WFCLOSE.
' NEW MATRIX(3,3) M over a 2 x 2 M keeps M(1,1) = 5 and fills the new
' elements with 0, as the declaration statement does.
wfcreate(wf=w1) a 1980 2000
run(40) command_errors_body.txt
