matrix(2,3) m = 0
m(1,2) = -2^2 + (1 - 2 - 3) * 4 / 5
vector v = @transpose(m)(1)
scalar s = eq1.@se(2) + eq1.c(2) + @sum(x)
string t = "a""b" : scalar q = 1
for %name a b c
  series {%name}_x = @trend
next
= s
include other
x = y(-1) + @movav(y, 3) _
  + 1
