// The matrix objects' window side: the keyword table of their views and
// procedures, the view and procedure dispatch by code, and the display
// procedures of their spreadsheet (justification, indentation, number
// format, column width).
//
// The spreadsheet and the statistics text are built by the window kit above,
// and the graph views are the statistical graph layers' view graphs, which
// the window kit hands on; they are reached through MatrixViewAccess,
// registered at start-up. The covariance analysis, principal components and
// eigendecomposition come from the statistics library
// (matrix_statistics_access.h). Without their layer, asking for one of these
// views is error 9800 ("... is not available yet").
#pragma once

struct KeywordEntry;
struct CellFormat;
struct OptionList;
class nvMatrix;
class viewObject;
class vstring;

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
    // Hands a made view to the window (the named objects' FinishView).
    void (*FinishView)(nvMatrix* object, viewObject* view, int code, int windowFlag) = nullptr;
    // The procedures common to named objects.
    viewObject* (*RunCommonProc)(nvMatrix* object, int* code, const char* options, const char* arguments) = nullptr;
    // Redraws the object's window when one is open.
    void (*RedrawWindow)(nvMatrix* object) = nullptr;
    // A new view graph of the columns, owned by the caller, for a view code
    // from 70 to 89 with its command's options and argument words, with
    // *code set to 52 (the graph view); null with *code 0 when none is made
    // (with the error pending, or without one when there is nothing to show).
    viewObject* (*MakeGraphView)(nvMatrix* object, int* code, const OptionList& options,
                                 const vstring& arguments) = nullptr;
};
void RegisterMatrixViewAccess(const MatrixViewAccess& access);
const MatrixViewAccess& GetMatrixViewAccess();

// Redraws the object's window; nothing without the window layer.
inline void RedrawMatrixWindow(nvMatrix* object) {
    if (auto redraw = GetMatrixViewAccess().RedrawWindow) redraw(object);
}

// The view of the code (a negative code: the object's current view), handed
// with the code recorded for it to FinishView. Returns the view, or null.
viewObject* MatrixMakeView(nvMatrix& object, int code, int windowFlag);
// The views that take their command's options and arguments: the
// covariance analysis, COR, COV, PCOMP, MAKEPCOMP and EIGEN, and the graph
// views once MakeGraphView is registered.
int MatrixViewTakesArguments(int code);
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
// The field of one display record that a display procedure (204 to 207)
// sets, by the rules above; SETWIDTH's error carries widthDetail. 1 on
// success, 0 with the error set and the record unchanged.
int SetCellFormatField(CellFormat& format, int code, const char* arguments, const char* widthDetail);
// The default label of a column: an object with one column its name (the
// plain name with the flag set, else its display name), others "C" and the
// column number from 1.
const char* MatrixColumnLabel(nvMatrix& object, int column, int plainName);
