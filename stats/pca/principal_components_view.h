// The principal-components commands of groups and matrices (the PCOMP view
// and the MAKEPCOMP procedure) and the eigen decomposition view of a
// symmetric matrix.
#pragma once

#include "stats/pca/principal_components_spec.h"

class nobject;
class nvMatrix;
class viewObject;
struct OptionList;

// The view (table) in view modes, nothing in procedure modes; the named
// eigenvalues, eigenvectors, loadings and scores are saved. Null with the
// error pending on failure (objects saved before the failure stay).
viewObject* ShowPrincipalComponents(nobject& object, int mode, const char* arguments, const OptionList& options);
// The eigen decomposition of the symmetric matrix itself, shown as the
// principal components table of a user-specified matrix.
viewObject* ShowEigenDecomposition(nvMatrix& matrix, const char* arguments, const OptionList& options);

// The hook entries of the matrix objects (options joined by commas).
viewObject* MatrixPrincipalComponents(nvMatrix* object, int procedure, const char* options, const char* arguments);
viewObject* MatrixEigenDecomposition(nvMatrix* object, const char* options, const char* arguments);
