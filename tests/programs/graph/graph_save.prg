' A named line graph saved in every format at the size asked, each file
' read back field by field by the independent struct reader of the test
' support; then SAVE refuses pixels for a metafile.
' Expected values: 4 x 3 inches at 300 dots per inch is 1200 x 900 pixels
' and 300 / 0.0254 = 11811 pixels per metre; pixels are taken as they are;
' a WMF of 7.5 x 3 inches at 720 units per inch has right 5400 and bottom
' 2160; an EMF's frame of 7.5 x 3 inches is 19050 x 7620 hundredths of a
' millimetre; a portrait EPS of 4 x 3 inches has its box from 792 - 216 =
' 576 to 792 points high and 288 points wide.
wfcreate u 50
series y = @sin(@trend / 5)
line(n=g1) y
g1.save(t=png, d=300, w=4, h=3, u=in) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.png | grep -E "width|height|ppm_x"
g1.save(t=png, w=600, h=400, u=pixels) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.png | grep -E "width|height"
g1.save(t=jpeg, d=300, w=4, h=3) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.jpg | grep -E "width|height"
g1.save(t=gif, d=300, w=4, h=3) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.gif | grep -E "width|height"
g1.save(t=bmp, d=300, w=4, h=3) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.bmp | grep -E "width|height|ppm_y"
g1.save(t=wmf, w=7.5, h=3) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.wmf | grep -E "key|right|bottom|inch|checksum|last"
g1.save(t=emf, w=7.5, h=3) graph_save_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_save_out.emf | grep -E "signature|_ok|last|frame"
g1.save(t=eps, w=4, h=3) graph_save_out
shell head -3 graph_save_out.eps
shell rm -f graph_save_out.png graph_save_out.jpg graph_save_out.gif graph_save_out.bmp graph_save_out.wmf graph_save_out.emf graph_save_out.eps
g1.save(t=emf, u=pixels) graph_save_out
