' TEMPLATE on a line graph: a built-in template, a graph of the page with
' its texts, lines and shades (T), a built-in template recolouring the
' graph's own objects (E) with bold and wide, the global defaults, and a
' name that is no template, which changes nothing and says nothing; the
' template options of a type change; the eight built-in templates are
' written into the settings folder as they are first needed. Without a
' name a program cannot open the dialog.
wfcreate u 20
series y = @trend
series z = @sqrt(@trend)
line(n=g1) y z
line(n=g2) z
g2.shade(s, b) 3 6
g1.addtext(t) "Two lines"
g1.template modern
g1.template(t) g2
g1.template(e, b, w) midnight
g1.template default
g1.template nosuch
g1.template g1
g1.bar(o=g2)
g1.line(reset)
shell ls "$XDG_CONFIG_HOME/ostrel" | grep "T.in6$" | sort
g1.template
