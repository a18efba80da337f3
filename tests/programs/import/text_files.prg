' READ and WRITE of text files as a user types them: a pre-scan finds the
' delimiter, a first row of names is recognised, quoted texts keep their
' commas and doubled quotes, NEGPAREN, ALLOWCOMMA and CURRENCY= read
' accounting numbers, NA= names the missing value both ways, SKIPROW= and
' SKIPCOL= cut a rectangle, T reads series in rows; options that disagree
' are refused.
' Each error is reported and the program goes on.
%tmp = @temppath
run(10) text_files_body.txt
