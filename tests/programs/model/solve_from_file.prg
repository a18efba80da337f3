' SOLVE and SYS of a name that is not in the page load the object from its
' single-object file first, as FETCH(I) reads one (STORE(I) wrote it): the
' model stored from one workfile solves in another, with that workfile's
' data (y = x + 1 at x = 2 gives 3); a name with no such file is refused
' naming it, and an object of another type is error 72.
%tmp = @temppath
wfcreate a 1990 1992
series x = 1
model m1
m1.append y = x + 1
store(i) {%tmp}/m1
wfcreate a 1990 1992
series x = 2
solve {%tmp}/m1
show y_0
series s9 = 1
run(20) solve_from_file_body.txt
