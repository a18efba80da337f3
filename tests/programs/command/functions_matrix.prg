' tolerance: 1e-10
' Matrix algebra and construction functions on a page made by WFCREATE,
' the values shown through the substitution of a command line. Expected:
' python3 -c "import numpy as np; a=np.array([[4.,1,2],[.5,3,1],[2,1,5]]);
'   s=np.array([[4.,2,.6],[2,5,1],[.6,1,3]]); b=np.array([[1.,2],[2,4],[3,6.5]]);
'   print(np.linalg.det(a), np.linalg.inv(a)[0,1], np.linalg.cond(a,np.inf),
'   np.linalg.norm(a,np.inf), np.linalg.norm(a,2), np.trace(a));
'   print(np.linalg.cholesky(s)[2,1], np.linalg.eigvalsh(s), np.linalg.solve(a,np.ones(3))[0]);
'   print(np.linalg.svd(b,compute_uv=False), np.linalg.pinv(b)[1,2],
'   np.linalg.matrix_rank(np.array([[1.,2],[2,4]])), np.kron(np.eye(2),a)[4,4])"
wfcreate u 5
matrix(3,3) a
a(1,1) = 4
a(1,2) = 1
a(1,3) = 2
a(2,1) = 0.5
a(2,2) = 3
a(2,3) = 1
a(3,1) = 2
a(3,2) = 1
a(3,3) = 5
sym(3) s
s(1,1) = 4
s(2,1) = 2
s(3,1) = 0.6
s(2,2) = 5
s(3,2) = 1
s(3,3) = 3
!d = @det(a)
matrix ai = @inverse(a)
!i12 = ai(1,2)
!c = @cond(a)
!n = @norm(a)
!n2 = @norm(a, 2)
!t = @trace(a)
shell echo {!d} {!i12} {!c} {!n} {!n2} {!t}
matrix l = @cholesky(s)
!l32 = l(3,2)
vector e = @eigenvalues(s)
!e1 = e(1)
!e2 = e(2)
!e3 = e(3)
vector x = @solvesystem(a, @filledvector(3, 1))
!x1 = x(1)
shell echo {!l32} {!e1} {!e2} {!e3} {!x1}
matrix(3,2) b
b(1,1) = 1
b(1,2) = 2
b(2,1) = 2
b(2,2) = 4
b(3,1) = 3
b(3,2) = 6.5
vector w
matrix v
matrix u = @svd(b, w, v)
!w1 = w(1)
!w2 = w(2)
' U S V' gives B back.
matrix back = u * @makediagonal(w) * @transpose(v)
!back32 = back(3,2)
matrix p = @pinverse(b)
!p23 = p(2,3)
matrix(2,2) r
r(1,1) = 1
r(1,2) = 2
r(2,1) = 2
r(2,2) = 4
!rk = @rank(r)
!sing = @issingular(r)
shell echo {!w1} {!w2} {!back32} {!p23} {!rk} {!sing}
matrix k = @kronecker(@identity(2), a)
!k55 = k(5,5)
!kr = @rows(k)
vector vh = @vech(s)
!vh4 = vh(4)
vector vc = @vec(b)
!vc4 = vc(4)
matrix md = @makediagonal(e, 1)
!md12 = md(1,2)
!mdr = @rows(md)
shell echo {!k55} {!kr} {!vh4} {!vc4} {!md12} {!mdr}
' A permutation keeps every row; a resample with two extra rows has five.
matrix pb = @permute(b)
!ps = @sum(pb)
matrix rb = @resample(b, 2)
!rr = @rows(rb)
!rc = @columns(rb)
shell echo {!ps} {!rr} {!rc}
