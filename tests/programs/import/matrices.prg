' M.WRITE writes a matrix's rows as lines (T: its columns), M.READ fills it
' from a block of the file's cells (cells beyond the matrix are left out),
' a symmetric matrix keeps the lower triangle of the block read, and names
' are refused for matrix reads.
shell rm -rf /tmp/ostrel-import-matrices && mkdir -p /tmp/ostrel-import-matrices
cd /tmp/ostrel-import-matrices
wfcreate u 4
matrix(2,3) m
m(1,1) = 1
m(1,2) = 2
m(1,3) = 3
m(2,1) = 4
m(2,2) = 5
m(2,3) = 0.1
m.write m.txt
shell cat m.txt
m.write(t, d=c) mt.csv
shell cat mt.csv
shell printf "9 8 7 6\n5 4 3 2\n1 1 1 1\n" > block.txt
m.read block.txt
m.write back.txt
shell cat back.txt
sym(2) s
shell printf "1 99\n2 3\n" > s.txt
s.read s.txt
s.write sback.txt
shell cat sback.txt
m.read(names) m.txt
cd /tmp
shell rm -rf /tmp/ostrel-import-matrices
