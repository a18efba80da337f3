' A first session with ostrel: an annual workfile, data drawn from a seeded
' generator (the minimal standard generator, written out in the program),
' a least-squares regression stored as the equation EQ1, whose output
' table is printed, and the workfile saved as demo.wf1 beside this program
' and opened again with its estimates.

wfcreate(wf=demo) a 1990 2020

' Uniform draws in u, centred noise in v: x_{k+1} = 16807 x_k mod (2^31 - 1).
!seed = 20261215
vector(31) u
vector(31) v
for !i = 1 to 31
  !seed = @mod(!seed * 16807, 2147483647)
  u(!i) = !seed / 2147483647
  !seed = @mod(!seed * 16807, 2147483647)
  v(!i) = !seed / 2147483647 - 0.5
next

series x
series e
mtos(u, x)
mtos(v, e)
series y = 1 + 2 * x + e

equation eq1.ls y c x

%folder = @runpath
wfsave {%folder}/demo
wfclose
wfopen {%folder}/demo
!r2 = eq1.@r2
!slope = eq1.@coefs(2)
shell echo EQ1 in the reopened workfile: R-squared {!r2}, slope {!slope}
