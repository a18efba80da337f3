' The graph procedures on a named line graph, each word of them run as a
' program would: options, scales, date labels, a title, a shade and a
' line, their defaults, element styles, the legend, a name, sorting,
' observation labels and a type change; then the seasonal graphs of the
' series by command and as views of the series and of a group, one saved
' as 4 x 3 inches at 72 dots per inch (288 x 216 pixels, read back by the
' independent struct reader of the test support), and the retired
' BPLABEL, which names its replacement.
wfcreate q 1990q1 1999q4
series x = 100 + @trend / 4 + 10 * @sin(@trend / 2)
line(n=g) x
g.option -inbox linepat
g.scale(l) range(80, 140) grid
g.datelabel interval(year, 2) format(YYYY)
g.addtext(t) "Quarterly x"
g.shade(s, b) 1992 1994
g.draw(d, l, color(red), width(2)) 100
g.drawdefault linecolor(blue) existing
g.textdefault font(12) ex
g.setelem(1) lcolor(green) legend("Level of x")
g.legend columns(1) position(botleft)
g.name(1) Level of x
g.sort(-1)
g.setobslabel(1, 4) First Fifth
g.bar
seasplot(n=gs) x
seasplot(s, n=gt) x
freeze(gv) x.seasplot(m)
series x2 = x * 2
group gg x x2
freeze(gw) gg.seasplot(m)
gs.save(t=png, d=72, w=4, h=3) graph_procedures_out
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" graph_procedures_out.png | grep -E "width|height"
shell rm -f graph_procedures_out.png
g.bplabel
