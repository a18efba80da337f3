' Foreign files as users meet them: a SAS file opened by its name (the
' long extension is not added again); a CSV file whose quoted texts hold
' line breaks, opened as a page and read by READ, and one whose quote never
' closes; a worksheet that WRITE wrote opened as a page; damaged files: a
' Stata, SPSS and SAS transport file with the first byte of a variable's
' name set to 0 (damage_name.py), a workbook that crashed FreeXL and a SAS
' file cut short after 1000 bytes. Each
' damaged file is an error naming it, and the program goes on.
' Expected values from the peers:
'   /usr/bin/python3 -c "import pandas as pd; print(pd.read_sas('small.sas7bdat'))"
'     -> x 1.5 -2.25 NaN 1e10; n 1 2 3 4; day 0 14976 14609 23435
'   /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('multi.csv').to_dict('list'))"
'     -> id [1, 2, 3]; note ['first line\nsecond line', 'plain', 'a "quoted"\nbreak, with comma'];
'        x [10, 20, 30]
'   pd.read_csv of the unclosed quote: ParserError "EOF inside string starting at row 1"
'   /usr/bin/python3 -c "import xlrd; s = xlrd.open_workbook('w.xls').sheet_by_index(0);
'       print([s.row_values(r) for r in range(s.nrows)])"
'     -> [['OBS', 'A', 'S'], ['1', 0.5, 'one'], ['2', -1.25, 'two, too'], ['3', 1e+20, '']]
' Each error is reported and the program goes on.
run(10) foreign_inputs_body.txt
