' METAFILE writes an enhanced metafile, or with O an old-style one, and PS
' an Encapsulated PostScript file, each named after the first word with
' its own extension in place of the one typed; METAFILE without a name is
' refused.
wfcreate u 20
series y = @trend
line(n=g1) y
g1.metafile(o) Graph_MP_A
g1.metafile Graph_MP_B.wmf
g1.ps(c) Graph_MP_C.txt
g1.postscript Graph_MP_D
shell ls Graph_MP_*
shell head -c 4 Graph_MP_A.wmf | od -An -tx1
shell head -1 Graph_MP_C.eps
shell rm -f Graph_MP_A.wmf Graph_MP_B.emf Graph_MP_C.eps Graph_MP_D.eps
g1.metafile
