// The matrix objects' window side: the keyword table of their views and
// procedures, the view and procedure dispatch by code, and the display
// procedures of their spreadsheet (justification, indentation, number
// format, column width).
//
// The views themselves (spreadsheet, tables, graphs, covariance analysis,
// principal components, foreign files) are built by layers above; they are
// reached through MatrixViewAccess, registered at start-up. Without it a
// view is simply not made; the statistics view then goes to the status
// text as plain text.
#pragma once

struct KeywordEntry;
class nvMatrix;
class viewObject;

// The keywords of the views and procedures, in the order of the rows of
// matrix_views.def, ended by the row with no keyword and code -1.
extern const KeywordEntry kMatrixKeywordTable[];

// The codes are the rows of matrix_views.def.
enum MatrixViewCode {
#define MATRIX_VIEW(code, name, ...) name = code,
#include "matrix/objects/matrix_views.def"
    kMatrixViewFirstGraph = kMatrixViewLine,
    kMatrixViewLastGraph = kMatrixViewBand,
};

struct MatrixViewAccess {
    viewObject* (*MakeSpreadsheet)(nvMatrix* object) = nullptr;
    // The statistics table as text (its builder is matrix_statistics_table.h).
    viewObject* (*ShowStatisticsText)(nvMatrix* object, const char* text) = nullptr;
    viewObject* (*ViewCovarianceAnalysis)(nvMatrix* object, const char* arguments, const char* options) = nullptr;
    // Mode 2 shows the view, 3 makes the score objects.
    viewObject* (*ShowPrincipalComponents)(nvMatrix* object, int mode, const char* arguments,
                                           const char* options) = nullptr;
    viewObject* (*ViewEigenDecomposition)(nvMatrix* object, const char* options) = nullptr;
    viewObject* (*ViewCovarianceOrCorrelation)(nvMatrix* object, const char* options, int correlation) = nullptr;
    viewObject* (*CreateGraphViewFromCommand)(nvMatrix* object, int code, const char* options,
                                              const char* arguments) = nullptr;
    // The graph of the object's attribute set; null when it has none.
    viewObject* (*GraphFromAttributes)(nvMatrix* object) = nullptr;
    viewObject* (*CreateObjectViewGraph)(nvMatrix* object, int graphType) = nullptr;
    // Hands a made view to the window (the named objects' FinishView).
    void (*FinishView)(nvMatrix* object, viewObject* view, int code, int windowFlag) = nullptr;
    // The procedures common to named objects.
    viewObject* (*RunCommonProc)(nvMatrix* object, int* code, const char* options, const char* arguments) = nullptr;
    // Redraws the object's window when one is open.
    void (*RedrawWindow)(nvMatrix* object) = nullptr;
};
void RegisterMatrixViewAccess(const MatrixViewAccess& access);
const MatrixViewAccess& GetMatrixViewAccess();

// The view of the code (a negative code: the object's current view), handed
// with the code recorded for it to FinishView. Returns the view, or null.
viewObject* MatrixMakeView(nvMatrix& object, int code, int windowFlag);
// Runs a view with options or a procedure; views shown set *code to 0.
viewObject* MatrixRunProc(nvMatrix& object, int* code, const char* options, const char* arguments);
// The display procedures 204 to 207. Any option: error 1510 with the
// options and ", specified" as detail. SETWIDTH: numeric 0 <= x <= 200,
// stored as trunc(10 x), else error 1506 " Value must be >0 and <200".
// SETINDENT: numeric, integer part 0 to 200, else 1501 with the argument.
// SETJUST: LEFT/L, RIGHT/R, CENTER/C, AUTO/A, else 109 with the word.
// SETFORMAT: the first word as a display format; none: 1502. On error the
// settings keep their values. Returns 1 on success.
int MatrixDisplayProc(nvMatrix& object, int code, const char* options, const char* arguments);
// The default label of a column: an object with one column its name (the
// plain name with the flag set, else its display name), others "C" and the
// column number from 1.
const char* MatrixColumnLabel(nvMatrix& object, int column, int plainName);
