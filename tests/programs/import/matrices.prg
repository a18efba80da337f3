' M.WRITE writes a matrix's rows as lines (T: its columns), M.READ fills it
' from a block of the file's cells (cells beyond the matrix are left out),
' a symmetric matrix keeps the lower triangle of the block read, and names
' are refused for matrix reads.
' Each error is reported and the program goes on.
%tmp = @temppath
run(10) matrices_body.txt
