' tolerance: 1e-12
' Groups by command: covariances over the observations where every member
' is present (the population form, dividing by n), lag ranges written as
' one item and read at their lags, categorical dummies from @EXPAND, and
' items that are refused while the program goes on.
' Expected covariances (listwise, n = 9 of 10, times (n-1)/n):
'   Rscript -e 't<-0:9; x<-t^2-3*t; y<-2+0.5*t+sqrt(t+1); y[3]<-NA; z<-log(t+2);
'     m<-cov(cbind(x,y,z),use="complete.obs")*8/9; cat(sprintf("%.15g",c(m[1,2],m[2,3],m[3,3])))'
' Expected dummies: pandas get_dummies of t mod 3 for t = 0..9.
wfcreate a 1980 1989
genr x = @trend^2 - 3*@trend
genr y = 2 + 0.5*@trend + @sqrt(@trend + 1)
genr z = @log(@trend + 2)
y(3) = NA
group g x y z
matrix m = @cov(g)
!a = m(1,2)
!b = m(2,3)
!c = m(3,3)
!n = @rows(g)
shell echo {!a} {!b} {!c} {!n}
%tmp = @temppath
%dir = %tmp + "/prg-lists"
shell mkdir {%dir}
group lags x(-1 to -2) z
write(dates) {%dir}/lags.txt lags
shell head -4 {%dir}/lags.txt
genr cat = @mod(@trend, 3)
group dummies @expand(cat)
write(dates) {%dir}/dummies.txt dummies
shell cat {%dir}/dummies.txt
shell rm -r {%dir}
run(20) groups_lists_body.txt
