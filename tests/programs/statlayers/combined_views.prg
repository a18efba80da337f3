' Graph views that gather data from several places, written headless to
' PNG and read back by the independent image reader of the test support:
' a group on a panel page of four cross-sections with the cross-sections
' combined in one graph (a line per cross-section and series), and a line
' graph of an annual series beside a series linked from a quarterly page,
' each drawn at its own page's frequency.
wfcreate(wf=w, page=pn) u 40
rndseed 5
series x = @nrnd
series y = x + @nrnd
group g x y
series firm = 1 + @floor((@trend) / 10)
series yr = 1990 + @trend - 10 * @floor((@trend) / 10)
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
freeze(p1) g.line(panel=combine)
p1.save(t=png, w=600, h=400, u=pixels) view_panel_combined
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_panel_combined.png | grep -E "format|width|height"
pagecreate(page=q) q 2000q1 2004q4
series qx = @trend
pagecreate(page=a) a 2000 2004
series ay = 10 - @trend
link lx.linkto(c=a) q::qx
group h ay lx
freeze(p2) h.line
p2.save(t=png, w=600, h=400, u=pixels) view_linked_pages
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_linked_pages.png | grep -E "format|width|height"
shell rm -f view_panel_combined.png view_linked_pages.png
