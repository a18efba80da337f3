// The legacy text series file (".DB"): one series as text lines, a quoted
// comment line with its last-updated time, an optional name line and label
// lines, the frequency code (dated series), the labels of the first and
// last observation written, and one value a line.
//
// Frequency codes: -1 annual, -2 semiannual, -4 quarterly, -12 monthly,
// -52 weekly, -5 daily of five days, -7 daily of seven days; an undated
// series has its first and last observation numbers in place of the code
// and the labels. Values are written in the shortest form that reads back
// as the same double, missing values as "NA".
#pragma once

#include <string>

class HelperWF;
class series;
class workfile;

// The header lines of a file as read back.
struct LegacySeriesHeader {
    std::string description;  // comment lines, tab-separated
    std::string displayName;
    std::string name;         // from the "Name: " line, upper case
    long long modified = 0;   // seconds since 1970, 0 unknown
    int frequency = 0;        // the code, or the undated start number
    std::string startText, endText;
    // Neither the stem nor the name line was a legal name: the series was
    // named with a legal form of the stem.
    bool renamed = false;
};

// Writes the series of the page into the file at path (a temporary file
// beside it, renamed over it when whole; a failure leaves the old file as
// it was). Leading and trailing missing values are left out; a series
// without any value keeps an empty range (end before start). Error 802
// naming the path when the file exists and overwrite is off, 46/48 for the
// file itself. The stem of path names the file: a name line is written
// when it differs from the series' name.
bool WriteLegacySeriesFile(const std::string& path, series* written, workfile* page, bool overwrite);

// Reads a legacy file into a new helper page over the file's range holding
// one series named after the file's stem (or the name line when the stem
// is no valid name, or else a legal form of the stem, with renamed set in
// the header); null with the error: 40 for a missing file, 43 "Wrong
// frequency in file" for a frequency line that is no code, 47 for a value
// line that is no number.
HelperWF* ReadOldDbFile(const std::string& path, LegacySeriesHeader* header = nullptr);
