# Writes csv_cells.csv, the expected CSV file of the cells that
# FilterTest.CsvFileReadsBackAsTheSameCells puts in its table, with Python's
# own writer (RFC 4180 quoting, CR LF line ends), and checks that Python's
# reader gives the same cells back. Run: python3 csv_cells.py
import csv
import os

cells = [
    ["name", "a,b", 'say "x", then'],
    ['"q"', '5" pipe', "two\nlines"],
    ["plain", "", "NA"],
    ['", "', "x\r\ny", "  padded"],
]
here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "csv_cells.csv")
with open(path, "w", newline="") as out:
    csv.writer(out, lineterminator="\r\n").writerows(cells)
with open(path, newline="") as back:
    assert list(csv.reader(back)) == cells
