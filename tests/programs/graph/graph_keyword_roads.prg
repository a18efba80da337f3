' Each graph keyword draws the same picture whichever road it is typed by:
' as a command (KEYWORD(N=A) LIST @ WORDS), as a graph declaration
' (GRAPH B.KEYWORD LIST @ WORDS) and as the view of a group of the list
' (G.KEYWORD WORDS, frozen). The three are saved as PNG files and compared byte for
' byte; each picture is also compared with the line graph of the same
' series, which only LINE and PLOT may draw, and with the case before it,
' so that an option or a word that changes nothing shows.
wfcreate m 1990 1999
series x = 3 + @sin(@trend / 4) + @trend / 40
series y = 2 + @cos(@trend / 7) + (@trend / 30) ^ 2
series z = 1 + @abs(@sin(@trend / 3))
series w = z + @trend / 60
line(n=reference) x y z
reference.save(t=png, w=400, h=300, u=pixels) roads_line

subroutine roads(string %keyword, string %options, string %words, string %list)
  %given = ""
  if %options <> "" then
    %given = "(" + %options + ")"
  endif
  %tail = ""
  if %words <> "" then
    %tail = " @ " + %words
  endif
  if %options <> "" then
    {%keyword}(n=typed, {%options}) {%list}{%tail}
  else
    {%keyword}(n=typed) {%list}{%tail}
  endif
  graph declared.{%keyword}{%given} {%list}{%tail}
  group g {%list}
  freeze(viewed) g.{%keyword}{%given} {%words}
  typed.save(t=png, w=400, h=300, u=pixels) roads_typed
  declared.save(t=png, w=400, h=300, u=pixels) roads_declared
  viewed.save(t=png, w=400, h=300, u=pixels) roads_viewed
  %case = %keyword + %given + %tail
  shell r=$(cmp -s roads_typed.png roads_viewed.png && cmp -s roads_declared.png roads_viewed.png && echo one picture || echo roads differ); l=$(cmp -s roads_typed.png roads_line.png && echo line graph || echo not a line graph); p=$(cmp -s roads_typed.png roads_before.png && echo as the case before || echo new); cp roads_typed.png roads_before.png; echo {%case}: $r, $l, $p
  delete typed declared viewed
endsub

call roads("line", "", "", "x y z")
call roads("plot", "", "", "x y z")
call roads("area", "", "", "x y z")
call roads("area", "s", "", "x y z")
call roads("band", "", "", "x y z")
call roads("bar", "", "", "x y z")
call roads("bar", "s", "", "x y z")
call roads("boxplot", "", "", "x y z")
call roads("distplot", "", "", "x y z")
call roads("distplot", "", "kernel", "x y z")
call roads("dot", "", "", "x y z")
call roads("errbar", "", "", "x y z")
call roads("hilo", "", "", "x y z")
call roads("pie", "", "", "x y z")
call roads("qqplot", "", "", "x y z")
call roads("qqplot", "", "theory(dist=exp)", "x y z")
call roads("scat", "", "", "x y z")
call roads("scat", "", "linefit", "x y z")
call roads("scatmat", "", "", "x y z")
call roads("scatpair", "", "", "x y z")
call roads("seasplot", "", "", "x y z")
call roads("seasplot", "s", "", "x y z")
call roads("spike", "", "", "x y z")
call roads("xy", "", "", "x y z")
call roads("xyarea", "", "", "x y z")
call roads("xybar", "", "", "x y z")
call roads("xyline", "", "", "x y z")
call roads("xypair", "", "", "x y z w")
shell rm -f roads_before.png roads_line.png roads_typed.png roads_declared.png roads_viewed.png
