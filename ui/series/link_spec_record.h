// LinkSpecRecord, how a series arrives from another page: by value or as a
// link, merged by date with frequency conversion or by a match merge on
// identifier series with a contraction method. The link page of a link's
// properties edits one filled from the link and applies it back with the
// rules of LINKTO.
#pragma once

#include <string>
#include <vector>

class seriesLink;

struct LinkSpecRecord {
    int pasteAs = 0;           // 0 series (values copied), 1 link
    int mergeBy = 1;           // 0 date, 1 general match merge
    int lowToHigh = 0;         // position in the low-to-high list
    int highToLow = 0;         // position in the high-to-low list
    int contraction = 0;       // contraction code of the link
    int noPartial = 0;         // no conversion of partial periods
    int naCategory = 0;        // NA as an identifier category
    int linkAllowedByPage = 0;
    std::string sourceSeries;  // at most 32 characters, as are the next four
    std::string namePattern;
    std::string expandedName;
    std::string sourcePage;
    std::string sourceIds;       // at most 128 characters
    std::string destinationIds;  // at most 128 characters
    std::string quantileText = ".25";
    int linkAllowedByPaste = 0;
    std::string sampleText;      // at most 1,024 characters
    int alpha = 0;               // only the contraction methods of texts apply
    int frequencyConversion = 0;
    int rawCopy = 0;
    int lowToHighAvailable = 0;

    // The defaults: paste as series, merge by match merge, methods, flags
    // and texts empty, quantile ".25".
    void Init();
    // high-to-low from bits 0-3, low-to-high from bits 8-11, bit 7 the flag.
    void SetConversionCode(int code);
    // low-to-high x 256 + high-to-low, plus 128 when that is not 0 and the
    // flag is set.
    int GetConversionCode() const;
    // The link's specification (texts in the case of the lower-case display
    // option); linking allowed by the page.
    void FromLink(seriesLink& link);
    // The method, contraction, conversion, identifier lists, sample,
    // category flag and quantile (0.25 when its text is not a number
    // strictly between 0 and 1).
    void ApplyOptions(seriesLink& link) const;
    // ApplyOptions, then the source series and page (trimmed, upper case);
    // a changed source makes the next evaluation take the source's label.
    void ApplyToLink(seriesLink& link) const;
};

// A name as the lower-case display option shows it.
std::string InDisplayCase(const char* name);

// How many contraction methods a numeric source offers (codes 0 to 16).
inline constexpr int kContractionCount = 17;

// The contraction codes offered for alpha sources, in list order, and the
// conversions between a list position and a code (the first code for a
// position outside the list, position 0 for a code not in it).
const std::vector<int>& AlphaContractionCodes();
int AlphaContractionAt(int position);
int AlphaContractionPosition(int code);
// The contraction list a link's source kind offers; for an alpha source a
// contraction the list does not hold becomes the list's first.
std::vector<std::string> ContractionItemsFor(LinkSpecRecord& link);
// The list position that shows the link's contraction.
int ContractionPositionOf(const LinkSpecRecord& link);
// The labels of the high-to-low and low-to-high methods in list order (the
// position is the method's number in the conversion code).
const std::vector<std::string>& LinkHighToLowItems();
const std::vector<std::string>& LinkLowToHighItems();
