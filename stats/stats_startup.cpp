// Start-up of the statistics library: the registration of the statistical
// views of series and groups.
#include "stats/stats_startup.h"

#include "data/series/statistical_view_access.h"
#include "matrix/objects/matrix_statistics_access.h"
#include "stats/covariance/covariance_view.h"
#include "stats/factor/factor_analysis.h"
#include "stats/pca/principal_components_view.h"
#include "stats/statistical_views.h"

// Makes the statistics functions available to the series, group and matrix objects by registering
// them in access records, then registers the factor objects.
void StartStats() {
    // The functions fill the record by position, so their order must follow the order of its
    // fields.
    RegisterStatisticalViewAccess(
        StatisticalViewAccess{MakeSeriesStatisticalView, MakeGroupStatisticalView, ApplyStatisticalViewChoices,
                              MakeStatisticalViewWithOptions, MakeStatisticalViewWithArguments});
    RegisterMatrixStatisticsAccess(
        MatrixStatisticsAccess{MatrixCovarianceView, MatrixPrincipalComponents, MatrixEigenDecomposition});
    RegisterFactorObjects();
}
