' Axis options as a user types them: date labels slanted at 45 degrees,
' value labels upright, the left scale mirrored on the right and the axis
' ends kept free by an indent; the graph saved at the size asked. Then an
' angle outside -90 to 90 is refused.
' Expected values: 4 x 3 inches at 100 dots per inch is 400 x 300 pixels.
wfcreate q 1990q1 1994q4
series y = 1000 + 37 * @mod(@trend, 7)
line(n=g1) y
g1.axis(b) angle(45)
g1.axis(l) angle(90)
g1.axis(l) mirror
g1.options indent(0.1)
g1.save(t=png, d=100, w=4, h=3, u=in) axis_angles_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" axis_angles_out.png | grep -E "width|height"
shell rm -f axis_angles_out.png
g1.axis(l) angle(100)
