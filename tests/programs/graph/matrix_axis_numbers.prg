' A graph of a matrix's columns numbers its observations 1 to n under its
' observation axis, as a graph of an undated page's series does; a frozen
' matrix graph saved with its workfile and opened again still does. The
' labels are read from the PostScript each graph is saved as: the texts it
' shows that are whole numbers (the value axis' labels here have decimals).
' Expected: 1 to 10 for each graph (10 rows).
wfcreate u 1
matrix(10,2) m
for !i = 1 to 10
  m(!i,1) = !i^0.5
  m(!i,2) = 1/!i
next
freeze(gm) m.line
gm.save(t=eps, w=4, h=3) matrix_axis_numbers_m
shell grep -o "^([0-9]*) show" matrix_axis_numbers_m.eps | cut -d" " -f1 | paste -s -d " "
wfsave matrix_axis_numbers_out
wfclose
wfopen matrix_axis_numbers_out
gm.save(t=eps, w=4, h=3) matrix_axis_numbers_saved
shell grep -o "^([0-9]*) show" matrix_axis_numbers_saved.eps | cut -d" " -f1 | paste -s -d " "
shell rm -f matrix_axis_numbers_m.eps matrix_axis_numbers_saved.eps matrix_axis_numbers_out.wf1
