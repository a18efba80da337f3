' The options and own words of the other graph commands. A scatter takes
' the fits after " @ " (its regression line and confidence ellipse draw
' more than the bare scatter: the EPS files of the two are compared), bars
' take M and L, a box plot lies down the left axis with ROTATE, makes one
' graph per series with M and takes its part words after " @ ", a matrix
' shows one box per column, and an XY line of one series is still drawn.
' Then the errors, each logged and the run going on: a fit word that
' names no layer (1768), the box that cannot be hidden and a part word
' that is none (831), and WIDTH without its argument (832).
wfcreate u 50
rndseed 3
series x = @nrnd
series y = 1 + 2 * x + @nrnd
series z = @abs(@nrnd)
scat(n=g1) x y
scat(n=g2) x y @ linefit cellipse
g1.save(t=eps, w=4, h=3) other_bare
g2.save(t=eps, w=4, h=3) other_fits
shell test $(wc -c < other_fits.eps) -gt $(wc -c < other_bare.eps) && echo "the fits draw more"
bar(n=g3, m) y z
bar(n=g4, l) y z
boxplot(n=g5, rotate, width=n) x y z @ -mean -far ci(notch)
g5.save(t=png, w=480, h=360, u=pixels) other_rotated
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" other_rotated.png | grep -E "format|width|height"
boxplot(n=g6, m) x y
matrix(6, 2) m
m.fill 1, 2, 3, 4, 5, 40, 2, 4, 6, 8, 10, 12
freeze(g7) m.boxplot
xyline(n=g8) x
shell rm -f other_bare.eps other_fits.eps other_rotated.png
run(20) other_graph_options_body.txt
