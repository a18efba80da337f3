' Graphs with fits saved with their workfile and opened again draw the
' same picture: each graph's PNG after WFOPEN is the same file as before
' the save, and the fits are in it (the picture of the bare scatter
' differs from each of them).
wfcreate u 1 50
series x = @trend
series y = 2 + 0.5*x + @sin(@trend)
series z = 1 + @abs(@cos(@trend)) * x
group g x y
freeze(gr_bare) g.scat
freeze(gr_line) g.scat linefit
freeze(gr_logline) g.scat linefit(yl, xd=2)
freeze(gr_kern) g.scat kernfit
freeze(gr_nn) g.scat nnfit
freeze(gr_orth) g.scat orthreg
freeze(gr_ellipse) g.scat cellipse(size=0.5 0.95)
freeze(gr_qqtheory) y.qqplot theory
freeze(gr_qqemp) g.qqplot empirical
freeze(gr_density) z.distplot kernel
freeze(gr_filled) z.distplot kernel(fill) hist
for %k bare line logline kern nn orth ellipse qqtheory qqemp density filled
  gr_{%k}.save(t=png) fits_saved_{%k}_before
next
wfsave fits_saved_out
wfclose
wfopen fits_saved_out
for %k line logline kern nn orth ellipse qqtheory qqemp density filled
  gr_{%k}.save(t=png) fits_saved_{%k}_after
next
shell for k in line logline kern nn orth ellipse qqtheory qqemp density filled; do cmp -s fits_saved_"$k"_before.png fits_saved_"$k"_after.png && r=same || r=changed; cmp -s fits_saved_bare_before.png fits_saved_"$k"_after.png && f=none || f=drawn; echo "$k $r fits=$f"; done
shell rm -f fits_saved_*.png fits_saved_out.wf1
