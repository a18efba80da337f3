' A text in quotes longer than a formula takes: the error says how long it
' is and what the limit is, and the program goes on.
wfcreate u 3
run(3) long_text_literal_body.txt
