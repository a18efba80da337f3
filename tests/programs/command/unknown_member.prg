' A data member that the object does not have is the object's error 105,
' naming the member and the object, not a syntax error; a member it has
' still reads (the group's count, 1).
wfcreate u 10
series x = @trend
group g x
matrix(2, 3) m
run(10) unknown_member_body.txt
