' Each of these says what is wrong with its argument, or uses it as given.
' SPAWN keeps a substituted value one word of the child's command line,
' blanks and quotes included ("" stands for a quote inside quotes), and
' substitutes its options; DBRENAME takes its new name without the quotes
' that hold its blank. Then, with errors logged while RUN's error limit
' lets the body go on: an undated page of 99,999,999 observations is too
' large rather than an illegal date, and so is a matrix of 10^308 rows.
%a = "hello world"
%b = "say ""hi"" twice"
!t = 5
spawn printf [%s]\n {%a} %a
spawn printf [%s]\n {%b}
spawn printf [%s]\n pre{%a}post "x ""y"" z"
spawn(t=!t) printf [%s]\n {!t}
shell rm -rf ArgumentMessages && mkdir ArgumentMessages
dbcreate ArgumentMessages/old
dbrename ArgumentMessages/old "new name"
shell ls ArgumentMessages
shell rm -rf ArgumentMessages
run(10) argument_messages_body.txt
