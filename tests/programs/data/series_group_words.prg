' mask: [^ "\n]*libtramo\.so
' The view and procedure words of series and groups run from a program on
' a small monthly workfile: each view is frozen into an object (1 when it
' was made), the procedures run, and the words that cannot run say why.
' Nothing here is computed: FILL(L) 1, 2 alternates from the first
' observation (the 120th is even, so 2), G keeps its two members after
' APPEND and DROP, CLASSIFY without its limits asks for them, and a
' column range may be a table's columns (B:A) but not its cells (B2:C3).
wfcreate m 1990m1 1999m12
rndseed 7
series x = 100 + @trend/10 + 5*nrnd
series y = 50 + 0.5*x + 5*nrnd
series c1 = @mod(@trend, 3)
group g x y
group g1 x
series f
run(60) series_group_words_body.txt
