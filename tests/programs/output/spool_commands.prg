' A spool filled and rearranged by its procedures from a program: APPEND,
' INSERT at a place, MOVE, REMOVE, NAME, COMMENT, FLATTEN, WIDTH and the
' display modes, with @COUNT and @TOTALCOUNT (two tables and a nested spool
' of three tables: 3 members, 5 in all). A width of half an inch stops the
' program with its error.
' Expected values: the member names and counts the commands leave, worked
' by hand from the naming rule (a taken name gets the next number, 01 on).
wfcreate u 3
table(2,2) t1
t1(1,1) = "a"
t1(2,2) = 1.5
table(1,1) t2
t2(1,1) = "b"
spool sp2
sp2.append t1 t1 t1
spool sp1
sp1.append t1 t2
sp1.append sp2
!count = sp1.@count
!total = sp1.@totalcount
%type = sp1.@objtype(3)
shell echo {!count} {!total} {%type}
sp1.insert(loc=2,offset=after) t2 t2 t2
%a = sp1.@objname(3)
%b = sp1.@objname(4)
%c = sp1.@objname(5)
%d = sp1.@objname(6)
shell echo {%a} {%b} {%c} {%d}
sp1.insert(offset=after) t1
sp1.insert(offset=before) t2
%a = sp1.@objname(1)
%b = sp1.@objname(8)
shell echo {%a} {%b}
sp1.remove 8 1
sp1.move(loc=1) sp2
sp1.name sp2/2 second
%a = sp1.@objname(1)
shell echo {%a}
sp1.comment t1 "first line\nsecond line"
sp1.flatten
!count = sp1.@count
%a = sp1.@objname(2)
shell echo {!count} {%a}
sp1.tablemode(type=variablelimit) 6
sp1.graphmode(type=variable)
sp1.width 5
sp1.width
sp1.width 0.5
shell echo not reached
