' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-9
' SEAS on AirPassengers over 1949M03-1958M07: the tables of the additive
' and multiplicative factors, the adjusted series over the sample (NA
' after it) and the factor series over the whole page. XSA is made again
' by SEAS typed keyword first, which names it after the source. Expected
' values from R 4.2:
'   x <- window(AirPassengers, c(1949,3), c(1958,7))
'   a <- decompose(x, "additive")$figure          (March first)
'   f <- decompose(x, "multiplicative")$figure; g <- f/exp(mean(log(f)))
'   132 - a[1]; 491 - a[5]; 132/g[1]; 491/g[5]; a[10] (December)
wfcreate m 1949m01 1960m12
series x
x.fill 112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158, 133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278, 284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422, 465, 467, 404, 347, 305, 336, 340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337, 360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432
smpl 1949m03 1958m07
show x.seas(a) xsa xsf
show x.seas(m) xsm xfm
series xsa = 0
seas(a) x
smpl @all
vector(6) v
v(1) = @elem(xsa, "1949m03")
v(2) = @elem(xsa, "1958m07")
v(3) = @elem(xsm, "1949m03")
v(4) = @elem(xsm, "1958m07")
v(5) = @elem(xsf, "1960m12")
v(6) = @elem(xsa, "1958m08")
show v
