' @DATEADD moves a date alike in a series formula and in a statement: a
' month end that the target month lacks becomes its last day. Expected:
' python3 -c "from datetime import date; from dateutil.relativedelta import relativedelta as rd;
'   print(date(2021,1,31)+rd(months=1), date(2021,1,31)+rd(months=13))"
wfcreate u 2
series f = @dateadd(@dateval("2021-01-31"), 1 + 12*@trend, "mm")
%f1 = @datestr(@elem(f, "1"), "YYYY-MM-DD")
%f2 = @datestr(@elem(f, "2"), "YYYY-MM-DD")
%s1 = @datestr(@dateadd(@dateval("2021-01-31"), 1, "mm"), "YYYY-MM-DD")
%s2 = @datestr(@dateadd(@dateval("2021-01-31"), 13, "mm"), "YYYY-MM-DD")
shell echo {%f1} {%f2} {%s1} {%s2}
