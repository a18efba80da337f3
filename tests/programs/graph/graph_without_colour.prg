' A bar graph drawn without colour (OPTIONS -COLOR) shades its bars in the
' grey of their elements' shade levels, as its lines turn grey; with colour
' back on the bars take their fill colour again. The pixel in the middle
' of the saved bitmap (4 x 3 inches at 96 dots per inch) lies on the
' middle bar and is read back by the struct reader of the test support.
' Expected: the first element's fill colour 0xFFBE94 (red 94, green BE,
' blue FF) and, without colour, its shade level 3, grey 255 - 16 x 3 = 207
' (CF) in each channel.
wfcreate u 3
series y = 10
bar(n=g1) y
g1.save(t=bmp, d=96, w=4, h=3) graph_without_colour_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_without_colour_out.bmp 192,160 | grep pixel
g1.options -color
g1.save(t=bmp, d=96, w=4, h=3) graph_without_colour_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_without_colour_out.bmp 192,160 | grep pixel
g1.options color
g1.save(t=bmp, d=96, w=4, h=3) graph_without_colour_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_without_colour_out.bmp 192,160 | grep pixel
shell rm -f graph_without_colour_out.bmp
