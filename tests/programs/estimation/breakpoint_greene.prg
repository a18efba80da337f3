' tolerance: 1e-6
' mask: \d\t\t\d\.\d{4}
' The Chow and Quandt-Andrews tests of the consumption equation of gretl's
' greene5_1.gdt (the growth of real consumption on a constant, the growth
' of real GDP and its own lag, 1950Q3-2000Q4, n = 202).
'   gretl 2022 "chow 1975:1" after the same ols: F(3, 196) = 0.701489
'   Quandt-Andrews at 15%: u = ceil(0.15 n) = 31, candidates at positions
'   31..171 (1958Q2..1993Q2, 141 of them). R 4 on the same data (y <-
'   diff(log(realcons)), x1 <- diff(log(realgdp)), x2 the lag of y; F_c
'   of lm(y ~ (x1 + x2)*(seq_len(n) > c)) against lm(y ~ x1 + x2)): the
'   largest at c = 31 (1958Q2), 4.31627147. gretl's qlrtest starts its
'   candidates at position 29 (1957Q4, F 4.51847950, its maximum), which
'   this trimming leaves out.
%tmp = @temppath
include specification_tests_greene_data.txt
' The probabilities of the Quandt-Andrews statistics are checked against
' another implementation of the response surfaces in the unit tests; here
' they are masked (the mask takes the statistic's last digit with them).
shell mkdir {%tmp}/breakgreene
output(t) {%tmp}/breakgreene/res
print eq1.chow 1975q1
freeze(qa) eq1.ubreak 15
output off
shell tr -d "\r" < {%tmp}/breakgreene/res.txt | awk "/^Chow/ {p = 1} /^print|^freeze/ {p = 0} p"
qa.save(t=txt) {%tmp}/breakgreene/qa
shell tr -d "\r" < {%tmp}/breakgreene/qa.txt | grep -E "Test Sample|Number of breaks|Maximum LR"
