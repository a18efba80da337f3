' READ with T over rows of different lengths: each row of the file is a
' series, named by its first cell when the first cells are not all
' numbers; what a short row does not reach is NA, and a row longer than
' the page is cut at its end. A long row over many short ones reads the
' cells where they lie, without a table of every row by every column.
%tmp = @temppath
%dir = %tmp + "/prg-ragged"
shell mkdir {%dir}
shell printf "A 1 2 3 4 5\nB 7\nZ\n" > {%dir}/ragged.txt
wfcreate(wf=w1) u 4
read(t) {%dir}/ragged.txt 3
write(nonames) {%dir}/back.txt a b z
shell cat {%dir}/back.txt
shell seq -s " " 1 3000 > {%dir}/long.txt
shell seq 1 3000 >> {%dir}/long.txt
read(t, nonames) {%dir}/long.txt s1 s2
write(nonames) {%dir}/long_back.txt s1 s2
shell cat {%dir}/long_back.txt
