' The errors of WFSAVE and WFOPEN that a program meets, each logged while
' RUN's error limit lets the body go on: saving without a file name, saving
' to or opening a foreign dataset (not available yet), opening a program
' file, and saving with no workfile open.
run(20) save_open_errors_body.txt
