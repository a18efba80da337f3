// The message texts of the error codes (the string-table entries 2000 +
// code); entry 2500 is "Internal Error", shared by 200 and 500 to 599.
#include <cstddef>

#include "core/text/current_error.h"

namespace {

struct ErrorEntry {
    int code;
    const char* text;
};

// Sorted by code for the binary search below.
constexpr ErrorEntry kErrorEntries[] = {
    {1, "User Break"},
    {2, "Illegal command"},
    {4, "Out of memory"},
    {6, "is not defined"},
    {8, "already exists"},
    {9, "not found on disk"},
    {11, "cannot be renamed or deleted"},
    {14, "Syntax error"},
    {15, "Near singular matrix"},
    {16, "Matrix size mismatch"},
    {17, "is an illegal or reserved name"},
    {19, "Matrix size error"},
    {20, "No workfile exists - Use NEW or OPEN to create or load a workfile."},
    {21, "Maximum number of Workfiles are already open"},
    {23, "Unmatched parenthesis"},
    {29, "Insufficient number of observations"},
    {33, "Invalid (or out of range) coefficient or matrix index"},
    {46, "Unable to open file"},
    {47, "Error reading file"},
    {48, "Error writing file"},
    {49, "Unexpected end of file"},
    {55, "Only one argument allowed"},
    {60, "Overflow"},
    {61, "Illegal function call - A function (^,SIN,COS,etc.) was given an argument that was out of the legal range."},
    {63, "Math Error has resulted in loss of precision"},
    {64, "Log of non positive number"},
    {65, "Overflow or Illegal function call"},
    {66, "Division by zero"},
    {67, "Square root of negative number"},
    {68, " function given an out of range argument"},
    {72, "already exists and is a different type"},
    {75, "Procedure requires a Series or Group"},
    {80, "Incomplete command in batch mode"},
    {88, "Error in Param statement"},
    {102, "Unmatched quotes"},
    {104, "Attempt to call a method of an object without methods"},
    {105, "is not a member or procedure of"},
    {109, "Invalid justification"},
    {113, "Matrix or vector given non positive dimension"},
    {114, "Invalid operand for Kronecker"},
    {116, "Matrix resize not allowed in assignment"},
    {117, "Submatrix extracted from non matrix / vector"},
    {119, "Matrix-Vector index is out of range"},
    {121, "Invalid or nonexistent matrix"},
    {122, "Exceeded maximum iterations for a matrix operation procedure"},
    {124, "Triangular matrix too small or source matrix asymmetric"},
    {125, "Matrix size error"},
    {126, "Attempt to invert or decompose non square matrix."},
    {127, "Sizes do not match in matrix function"},
    {129, "is not the same length as the sample"},
    {132, "is not a valid index for"},
    {134, "Matrix is two dimensional and cannot be converted to a vector"},
    {135, "Leads / lags not allowed during a conversion to a series"},
    {156, "Bad argument to function"},
    {157, "Call SetLineStarts before access"},
    {158, "No source passed to assign"},
    {182, "was not found"},
    {187, "is not a valid view for"},
    {188, "Invalid parameter of"},
    {205, "Dot, diagonal, and solve require a vector argument"},
    {215, "More arguments required"},
    {216, "Too many arguments"},
    {224, "Flow of control statement executed from the command line"},
    {227, "Type mismatch"},
    {265, "NA found in matrix"},
    {281, "Bad distribution requested"},
    {282, "Incorrect number of elements provided for fill"},
    {285, "Fill option not available for this type of object"},
    {286, "Starting observation or date invalid"},
    {401, "Too many windows are open. Please close some before proceeding."},
    {415, "Illegal path specification"},
    {429, "Vectors, series and coefficients must be one dimensional"},
    {465, "No file name specified"},
    {471, "Attempt to raise a negative number to a non integer power"},
    {481, "can not be modified"},
    {500, "Internal Error"},
    {603, "Positive or non-negative argument to function expected"},
    {605, "Probabilities must be between 0 and 1"},
    {606, "Integer argument expected"},
    {622, "Quadratic form requires a square matrix"},
    {632, "Upper limit parameter must exceed lower limit parameter"},
    {704, "Missing value found"},
    {802, "Object already exists"},
    {828, "Invalid wildcard pattern or source and destination patterns are not consistent"},
    {860, "Can not assign numeric expression to string variable"},
    {861, "Can not assign string expression to numeric variable"},
    {868, "Workfile has no valid data pages"},
    {1055, "Circular reference in expression"},
    {1068, "More than one source value with contraction disallowed"},
    {1069, "Contraction method not available with alpha series"},
    {1082, "Bad number format"},
    {1083, "Bad date format"},
    {1324, "Not available for this type of object"},
    {1501, "Invalid indentation value"},
    {1502, "Invalid display format"},
    {1506, "Invalid column width."},
    {1510, "Unnecessary argument(s),"},
    {1520, "Invalid format specified. The setting of pad widths in series and group spreadsheets is not allowed."},
    {1544, "Output spool not specified"},
    {1545, "A non spool object of the same name as the specified output object already exists"},
    {1711, "File type can not be opened as workfile"},
    {1765, "Invalid match merge contraction option"},
    {1769, "Matrix dimensions too large"},
    {1787, "Rename would create circular reference"},
};

}  // namespace

const char* ErrorEntryText(int code) {
    if (code == 200 || (code >= 500 && code <= 599)) code = 500;
    size_t low = 0, high = sizeof kErrorEntries / sizeof kErrorEntries[0];
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (kErrorEntries[middle].code < code) low = middle + 1;
        else high = middle;
    }
    if (low < sizeof kErrorEntries / sizeof kErrorEntries[0] && kErrorEntries[low].code == code)
        return kErrorEntries[low].text;
    return "";
}
