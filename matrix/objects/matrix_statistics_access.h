// The statistical views of the matrix objects that the statistics library
// builds: the covariance analysis with the plain covariance and correlation
// views, principal components, and the eigen decomposition of a symmetric
// matrix. The statistics library registers them at start-up; until then
// these views are error 9800 ("not available yet").
#pragma once

class nvMatrix;
class viewObject;

struct MatrixStatisticsAccess {
    // The covariance analysis of the columns (code 5 or 91, 92 with
    // arguments) or the plain correlation (91) and covariance (92) views;
    // options are the command's option words joined by commas. A new view
    // owned by the caller, or null with the error pending.
    viewObject* (*CovarianceView)(nvMatrix* object, int code, const char* options, const char* arguments) = nullptr;
    // PCOMP (procedure 0) or MAKEPCOMP (procedure 1) of the columns.
    viewObject* (*PrincipalComponents)(nvMatrix* object, int procedure, const char* options,
                                       const char* arguments) = nullptr;
    // The eigen decomposition view of a symmetric matrix.
    viewObject* (*EigenDecomposition)(nvMatrix* object, const char* options, const char* arguments) = nullptr;
};
void RegisterMatrixStatisticsAccess(const MatrixStatisticsAccess& access);
const MatrixStatisticsAccess& GetMatrixStatisticsAccess();
