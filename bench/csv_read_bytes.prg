' Opens the CSV files of the folder given as the second argument, as
' bench/csv_read_bytes_compare.sh writes them, and saves each page as a
' workfile into the folder given as the first argument: for a change to the
' CSV reader that must leave every value, NA, text and date as it was.
%in = %1
cd %0
wfopen {%in}/numbers.csv
wfsave numbers
wfopen {%in}/gaps.csv
wfsave gaps
wfopen {%in}/texts.csv
wfsave texts
wfopen {%in}/mixed.csv
wfsave mixed
wfopen {%in}/dated.csv
wfsave dated
wfopen {%in}/ragged.csv
wfsave ragged
