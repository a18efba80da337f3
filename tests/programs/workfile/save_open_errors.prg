' The errors of WFSAVE and WFOPEN that a program meets, each logged while
' RUN's error limit lets the body go on: saving without a file name, saving
' a page without series to a foreign dataset, opening a foreign dataset
' that does not exist, opening a program file, and saving with no workfile
' open.
' mask: '/[^']*/wf_errors_data\.csv'
run(20) save_open_errors_body.txt
