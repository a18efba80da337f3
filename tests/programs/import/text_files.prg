' READ and WRITE of text files as a user types them: a pre-scan finds the
' delimiter, a first row of names is recognised, quoted texts keep their
' commas and doubled quotes, NEGPAREN, ALLOWCOMMA and CURRENCY= read
' accounting numbers, NA= names the missing value both ways, SKIPROW= and
' SKIPCOL= cut a rectangle, T reads series in rows; options that disagree
' are refused.
shell rm -rf /tmp/ostrel-import-text && mkdir -p /tmp/ostrel-import-text
cd /tmp/ostrel-import-text
wfcreate u 3
shell printf "name,amount,note\nabc,\"(1,234)\",\"said \"\"hi\"\", twice\"\ndef,\$12,plain\n" > in.csv
read(negparen, allowcomma, currency=$) in.csv name $ amount note $
write(d=c, na=.) out.csv name amount note
shell cat out.csv
shell printf "title line\nid\ta\tb\nr1\t1\tn/a\nr2\t2.5D2\t4\n" > rect.txt
read(skiprow=1, skipcol=1, na="n/a") rect.txt 2
write(d=s) rect_back.txt a b
shell cat rect_back.txt
shell printf "x 1 2 3\ny 4 5 6\n" > rows.txt
read(t) rows.txt 2
write(t) rows_back.txt x y
shell cat rows_back.txt
read(names, label=2) in.csv 3
read(skipcol=-2) in.csv 3
read rows.txt
cd /tmp
shell rm -rf /tmp/ostrel-import-text
