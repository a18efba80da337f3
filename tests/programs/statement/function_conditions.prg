' Conditions and loop bounds may begin with an @-function: IF @ISNA, IF
' @ABS, WHILE @ABS and a FOR bound. The loop counts !k from -3 while
' |!k| < 2 fails, then while it holds; the FOR sums 1 to |-4|.
' Expected values: python3 -c "print(1, 1, 2, sum(range(1, 5)))"
wfcreate u 5
scalar x = na
!isna = 0
if @isna(x) then
  !isna = 1
endif
!k = -3
!near = 0
if @abs(!k) < 2 then
  !near = 1
else
  !near = !near + 1
endif
while @abs(!k) >= 2
  !k = !k + 1
wend
while @abs(!k) < 2
  !k = !k + 1
wend
!sum = 0
for !i = @abs(-1) to @abs(-4)
  !sum = !sum + !i
next
shell echo {!isna} {!near} {!k} {!sum}
