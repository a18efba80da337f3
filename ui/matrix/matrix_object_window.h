// The window of the matrix objects (symmetric matrices, matrices, vectors
// and coefficient vectors) and the start-up call that gives the matrix
// layer the kit's views: the spreadsheet and the statistics view as plain
// text, the graph views of the statistical graph layers, the finishing of
// views, the common procedures and the redraw.
#pragma once

#include <string>

#include "ui/kit/nob_window.h"

class nvMatrix;

// The window every matrix type opens in; it behaves as the named-object
// window it is.
class TMatrixWindow : public TNOBWindow {
public:
    TMatrixWindow(nobject* object, workbook* book) : TNOBWindow(object, book, 0) {}
};

// The spreadsheet of a matrix object as text: a header line of the column
// labels, then one line per row, the row number (from 1) and the elements
// written in the object's cell format (the display format its kind selects,
// the column width and the justification). A symmetric matrix shows its
// full square. Lines end in LF.
std::string MatrixSheetText(nvMatrix& object);

// Called once at start-up, after the window kit: registers the matrix
// window for the type codes 40 to 43 and the matrix layer's view access,
// whose graph views are the statistical graph layers' view graphs. The
// views that other subsystems register (principal components, covariance
// analysis, the eigenvalue view, foreign files) are not this call's.
void RegisterMatrixWindowServices();
