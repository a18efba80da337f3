' The two roads of a TABLE declaration agree: NEW TABLE and the TABLE
' statement both make a table, resize an existing one keeping the cells
' inside the new size, and refuse a name that another kind of object has.
wfcreate u 2
new table(2,3) t
t(2,3) = "a"
table(3,3) t
%s = t(2,3)
new table(4,3) t
%s = %s + t(2,3)
shell echo {%s}
matrix m
new table m
