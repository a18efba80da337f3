// Citibase (DRI Basic Economics) data sets, read directly: a directory text
// file naming the data-set files and the last series name of each data
// set, and per data set a key file (15-byte records, the name in the first
// 8 bytes), an index file (84-byte records: frequency, packed start and
// end, the first value's position as a Microsoft Binary Format single, a
// 72-character description) and a data file of MBF singles. CFETCH,
// CLABEL and CCOPY read single series; DRICONVERT copies every series into
// a database.
#pragma once

#include <string>
#include <vector>

class CommandProcessor;
class HelperWF;
class series;

// The directory file the commands read: "BRHBSE.DIR" in the program's own
// folder unless set (tests point it elsewhere).
std::string& CitibaseDirectoryFile();

// Frequency codes of index records, and what they become.
constexpr int kCitibaseMonthly = 3;
constexpr int kCitibaseQuarterly = 4;
constexpr int kCitibaseAnnual = 5;

class CitibaseDirectory {
public:
    // Reads the directory file: lines trimmed, up to the first empty line,
    // the end, or 40 lines. Error 182 "was not found" with the subject
    // "DRI Database" when it cannot be read or has fewer than two lines.
    bool Load();
    // The data set of a series name: the first directory line from the
    // second on that is not smaller (without case); error 182 with the name
    // when the name is larger than every line.
    bool FindDataSet(const std::string& name);
    // Finds the series in the key and index files of its data set and keeps
    // its description, offset, frequency and range; the status line shows
    // the frequency, range and description. 182 for an unknown name, 250
    // for an index record of another frequency than 3, 4 or 5.
    bool LookUp(const std::string& name);
    // Reads the series of the name (a directory and an extension may come
    // with it) into a helper page and adds it to the current page with the
    // conversion code, or, with copy, writes it as the ".DB" file the name
    // gives.
    bool FetchSeries(const std::string& typedName, bool copy, int conversion);
    // DRICONVERT: every series of every data set stored in the database.
    bool ConvertAll(const std::string& database);

    // The directory lines (line 1 the stem of the data-set files).
    std::vector<std::string> lines;
    // The files of the current data set: stem + number + ".KEY", ".IND", ".DT".
    std::string stem;
    // The series last looked up.
    int keyIndex = 0;
    long offset = 0;
    int frequency = 0;  // the system's frequency code
    std::string start, end, frequencyName, description;
    int startPacked = 0, endPacked = 0;

private:
    // Reads index record k (1-based) of the data set into the fields above.
    bool ReadIndexRecord(const std::string& indexPath, int k);
    // A helper page over the range looked up, holding one series of the
    // name (with "X" appended to an illegal name) with the values read
    // from the data file; null with the error.
    HelperWF* BuildHelper(const std::string& dataPath, std::string* name);
};

// The date text of a packed date: year d / 100 + 1900, and ":" with the
// period for monthly and quarterly series (1947:1; the year alone for
// annual ones).
std::string CitibaseDateText(int packed, int frequency);

void AccessCitibase(CommandProcessor& processor);
void ConvertDriDatabase(CommandProcessor& processor);
