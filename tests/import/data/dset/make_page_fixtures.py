# Writes the fixtures of the dataset reads into pages with independent
# writers:   /usr/bin/python3 make_page_fixtures.py
# sales.dta by pandas (to_stata, version 118): x with values around 3000 and
# one missing, a1, A2 and b, y with 1 at rows 2 and 5 (0-based), a text
# column and a first-of-quarter date column; quarters.dta the dates alone;
# names.csv by hand: a column '1st var', two columns whose legal names clash
# after 24 characters and a long text.
import pandas as pd

frame = pd.DataFrame({
    "x": [2500.0, 3100.0, float("nan"), 4000.5, 2999.0, 3000.0, 3500.25, 1200.0],
    "a1": [1, 2, 3, 4, 5, 6, 7, 8],
    "A2": [10.5, 20.5, 30.5, 40.5, 50.5, 60.5, 70.5, 80.5],
    "b": [-1, -2, -3, -4, -5, -6, -7, -8],
    "y": [0, 0, 1, 0, 0, 1, 0, 0],
    "tag": ["p", "q", "r", "s", "t", "u", "v", "w"],
})
frame.to_stata("sales.dta", write_index=False, version=118)

quarters = pd.DataFrame({"when": pd.to_datetime(["2000-01-01", "2000-04-01", "2000-07-01", "2000-10-01",
                                                  "2001-01-01"]),
                         "v": [1.0, 2.0, 3.0, 4.0, 5.0]})
quarters.to_stata("quarters.dta", write_index=False, version=118, convert_dates={"when": "td"})

with open("names.csv", "w") as out:
    out.write("1st var,abcdefghijklmnopqrstuvwxyz1,abcdefghijklmnopqrstuvwxyz2,words\n"
              "1,2,3,short\n4,5,6,a much longer text\n")

# quoted.dta: a value label holding double quotes.
pd.DataFrame({"q": pd.Categorical(['say "hi"', "plain", 'say "hi"'], categories=['say "hi"', "plain"])}).to_stata(
    "quoted.dta", write_index=False, version=118)
