// The tables behind the panel unit-root lookups: the published ones the
// lookups read, and our simulations of the same designs with their Monte
// Carlo standard errors, which check them.
#pragma once

// Layouts: Levin-Lin-Chu [12 rows of T][3 deterministic codes]; the
// moments [2: intercept, trend][11 rows of T][9 lags]; t-bar [2][3 levels:
// 1, 5, 10%][8 rows of N][11 columns of T].
struct PanelRootTables {
    const double* llcMean;
    const double* llcSd;
    const double* llcMeanSe;
    const double* llcSdSe;
    const double* ipsMean;
    const double* ipsVar;
    const double* ipsMeanSe;
    const double* ipsVarSe;
    const double* tbar;
    const double* tbarSe;
    unsigned long long checksum;  // FNV-1a of the value tables' six-decimal texts
    long replications;
};

const PanelRootTables& SimulatedPanelRootTables();
// The same layouts; no standard errors, checksum or replications.
const PanelRootTables& PublishedPanelRootTables();
