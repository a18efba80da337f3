' A count typed with a residual test that is not a number is the command's
' error (606), never a count read from its leading digits or a dialog to
' ask for one: AUTO(X), AUTO with a word, AUTO(4X) and RESET(X).
%tmp = @temppath
run(20) test_count_errors_body.txt
