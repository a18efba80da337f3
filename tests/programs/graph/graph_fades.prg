' FILLFADE and BACKFADE: the plot area and the background fade toward the
' top, light or dark. A saved bitmap of 4 x 3 inches at 96 dots per inch
' (384 x 288 pixels) is read back by the struct reader of the test support,
' which says whether a pixel near the top is lighter or darker than one
' near the bottom of the same column: column 1 lies on the background,
' column 60 inside the frame.
wfcreate u 20
series y = 1
line(n=g1) y
g1.options backcolor(48, 128, 192) fillcolor(192, 128, 48)
g1.options backfade(ltop) fillfade(dtop)
g1.save(t=bmp, d=96, w=4, h=3) graph_fades_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_fades_out.bmp 1,2:1,285 60,40:60,230 | grep compare
g1.options backfade(dtop) fillfade(ltop)
g1.save(t=bmp, d=96, w=4, h=3) graph_fades_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_fades_out.bmp 1,2:1,285 60,40:60,230 | grep compare
g1.options backfade(none) fillfade(none)
g1.save(t=bmp, d=96, w=4, h=3) graph_fades_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_fades_out.bmp 1,2:1,285 60,40:60,230 | grep compare
shell rm -f graph_fades_out.bmp
