// PAGECREATE with an identifier option: a new page whose observations are
// the distinct values of identifier series of existing pages (the unique
// values of one page, the union or intersection over several pages, the
// cross of two identifier sets, of a date identifier with another one, or
// of identifiers with the periods of a date range), structured by those
// series.
#pragma once

#include <string>

// The request of one page from identifier series.
struct IdPageSpec {
    static constexpr int kUnique = 0;
    static constexpr int kUnion = 1;
    static constexpr int kIntersection = 2;
    static constexpr int kCross = 3;
    static constexpr int kCrossDate = 4;
    static constexpr int kCrossRange = 5;

    int method = kUnique;
    std::string dateId;    // the date specification: @DATE's arguments, or "@DATE" for a page's dates
    std::string ids;       // blank-separated names
    std::string crossIds;  // the second set of a cross
    std::string idPages;   // blank-separated page names; empty: the current page
    std::string crossPage;
    std::string sample = "@ALL";
    std::string workfileName;  // a new workfile when not empty
    std::string pageName;
    // The date range of a cross with periods, from @RANGE(frequency, start, end).
    std::string rangeFrequency, rangeStart, rangeEnd;
};

// Reads the argument words of PAGECREATE(IDCROSS, IDUNION, IDINTERSECT, I,
// ID or BYID) into the request: "@SRCPAGE" switches to page names (for a
// cross, the second page once the first is given), "@DATE(...)" is the
// date identifier and "@RANGE(...)" the date range (a cross with either
// becomes the date cross or the range cross), other words are identifier
// names (for a cross, the second set once the first is given).
void ReadIdPageWords(IdPageSpec& spec, const std::string& arguments);
// Makes the page. Errors 1753, 1754, 1755, 866, 1088, 1757, 1758, 1759
// and 1760 leave the workfile as it was: a date series made to read a
// date expression on a source page leaves it again. 1 on success.
int ExecuteIdPage(IdPageSpec& spec);
