' Foreign datasets opened as pages and pages saved as datasets, as a user
' types them: a Stata file cut by @KEEP and @SELECTIF (with a lag and a
' lead), the page named by WF=, a saved Stata and SPSS file with a value
' map read back, a sample that keeps nothing, MODE=CREATE over a file
' that exists, and the page saved to an SQLite file through ODBC, read
' back, and refused by MODE=CREATE. Expected values from the peers:
'   /usr/bin/python3 -c "import pandas as pd; df = pd.read_stata('sales.dta'); print(df[df.x > 3000].filter(regex='^[aA]'))"
'     -> a1 2 4 7, A2 20.5 40.5 70.5
'   /usr/bin/python3 -c "import pandas as pd; df = pd.read_stata('sales.dta'); print(df[(df.a1 - df.a1.shift(1)) > 0].a1.tolist(), df[df.y.shift(-2) == 1].a1.tolist())"
'     -> [2, 3, 4, 5, 6, 7, 8] [1, 4]
'   /usr/bin/python3 -c "import pandas as pd; print(pd.read_stata('out.dta')); print(pd.io.stata.StataReader('out.dta').value_labels())"
'     -> g one two three 4, x 1.5 3.0 NaN 6.0; {'m': {1: 'one', 2: 'two', 3: 'three'}}
'   Rscript -e 'library(foreign); d <- read.spss("out.sav", use.value.labels = FALSE, to.data.frame = TRUE); print(d); print(attributes(d$g))'
'     -> g 1 2 3 4, x 1.5 3.0 NA 6.0; value.labels three 3, two 2, one 1
'   sqlite3 out.db 'select * from out'  -> 1.0|1.5  2.0|3.0  3.0|  4.0|6.0
' Each error is reported and the program goes on.
run(10) datasets_body.txt
