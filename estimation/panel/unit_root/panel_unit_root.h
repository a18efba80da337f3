// The panel unit-root tests: one run over the cross-sections of a panel
// series or the members of a list of series (a pool series' members, a
// group), from its options through the per-cross-section regressions of
// the single-series tests to the Levin-Lin-Chu, Breitung, Im-Pesaran-Shin,
// Fisher and Hadri statistics and their output table.
//
// Each cross-section is copied once into its own arrays (values over its
// span of page observations, the run's sample as a mask), so lags and
// differences never cross into a neighbouring cross-section and no work
// series is ever made on the page.
#pragma once

#include <string>
#include <vector>

class Table;
class series;
class series_list;
class workfile;

enum PanelRootTestCode {
    kPanelRootSummary = 1,
    kPanelRootLlc = 3,
    kPanelRootBreitung = 4,
    kPanelRootHarrisTzavalis = 5,
    kPanelRootIps = 6,
    kPanelRootIpsTbar = 8,
    kPanelRootIpsW = 9,
    kPanelRootFisherAdf = 12,
    kPanelRootChoiAdf = 13,
    kPanelRootFisherPp = 15,
    kPanelRootChoiPp = 16,
    kPanelRootHadri = 20,
    kPanelRootHadriHetero = 21,
};

// The options of one entry (panel series, pool, group); each entry keeps
// one record for the whole run of the program.
struct PanelUnitRootOptions {
    int test = kPanelRootSummary;
    int dialogSeen = 0;
    int difference = 0;      // 0 level, 1, 2
    int deterministic = 1;   // 0 none, 1 individual intercept, 2 and trend
    int criterion = 2;
    int autoLag = 1, userLag = 0;
    std::string maxLagText = "*";
    std::string userLagText = "0";
    int bandwidthMethod = 2;
    int autoBandwidth = 1, userBandwidth = 0;
    std::string userBandwidthText = "2";
    int kernel = 2;
    int balanced = 0;
    std::string objectName;
    std::string saveName;
    int suggestionCount = 0;
    int match = 0, showTstat = 0;

    void Reset() { *this = PanelUnitRootOptions(); }
    // Reads the option items (upper case); error 1014 for an unknown one.
    bool Parse(const std::vector<std::string>& items);
    // -1 when automatic, else the user bandwidth text's number (NA when it
    // is not one).
    double UserBandwidthValue() const;
};

// One statistic of a run: value, probability, 1/5/10% critical values,
// cross-sections and observations used (NA where not formed).
struct PanelRootResult {
    int code = 0;
    double values[7];
};

// One cross-section's data: its values over its span of page observations
// and the run's sample (less missing values) as a mask over the same span.
struct PanelCrossSection {
    std::string label;
    std::vector<double> values;
    std::vector<unsigned char> inSample;
};

class PanelUnitRootData {
public:
    // Panel mode over the cross-sections of a panel page; list mode over
    // the series of the list in order. names are the list's member names.
    static PanelUnitRootData FromPanelSeries(series& shown, workfile& page, const PanelUnitRootOptions& options);
    static PanelUnitRootData FromSeriesList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                            workfile& page, const PanelUnitRootOptions& options);
    // A run over cross-sections already loaded (the sample text is left
    // empty): the options applied and the samples checked.
    static PanelUnitRootData FromSections(std::vector<PanelCrossSection> sections, bool panelMode,
                                          const PanelUnitRootOptions& options);

    // Preparation (lags), the tests and the output table; null with the
    // error pending. The SAVE matrix is stored when a name was given.
    Table* Run(const std::string& title);

    bool ApplyOptions(const PanelUnitRootOptions& options);
    void CheckSamples();
    bool Prepare();
    bool DetermineLags();
    bool RunTests();
    bool RunLevinLinChu();
    bool RunBreitung();
    bool RunImPesaranShin();
    bool RunHadri();
    bool RunFisher(bool withChoi, bool summaryMode);
    Table* BuildOutputTable(const std::string& title);
    std::vector<double> SaveMatrixValues(int* rows) const;

    int N() const { return static_cast<int>(sections.size()); }

    // Source.
    bool panelMode = false;
    std::vector<PanelCrossSection> sections;
    std::string sampleText;
    // Settings.
    int testCode = kPanelRootSummary;
    int deterministic = 1;
    int individual = 1;
    int differences = 0;
    int criterion = 2;
    int kernel = 2;
    int bandwidthMethod = 2;
    bool autoMaxLag = true, userMaxLag = false, autoSelect = true, userLagFlag = false;
    bool balanced = false;
    bool equalObservations = true;
    bool match = false, showTstat = false;
    bool summaryRun = false;
    double userBandwidthShown = -1;
    std::string saveName;
    std::string objectName;
    // Per cross-section.
    std::vector<int> observations, maxLag, userLag, lag, status;
    std::vector<double> bandwidth;
    int usable = 0, smallestObs = 0, totalObs = 0, largestObs = 0;
    int smallestLag = -1, largestLag = -1;
    // Results.
    PanelRootResult results[7];
    int resultCount = 0;
    std::vector<double> intermediate;  // (N + 1) x 7, row-major
    std::vector<double> bandwidthRecord;  // N x 7
    bool ipsCoverageWarning = false, tbarShown = false, fisherRan = false, lagTestsPossible = true;
    bool naShown = false;
    int shownTest = 0;  // the test of the intermediate results block

    double& Row(int i, int c) { return intermediate[static_cast<size_t>(i) * 7 + static_cast<size_t>(c)]; }
    double RowAt(int i, int c) const { return intermediate[static_cast<size_t>(i) * 7 + static_cast<size_t>(c)]; }

private:
    void ResetArrays();
    void CheckCrossSection(int i);
    void NoteLag(int p);
    PanelRootResult& NextSlot(int code);
    // The drop policy after a failed step of cross-section i: true when
    // the cross-section was dropped (and the error cleared).
    bool HandleCrossSectionError(int& used, int i);
    bool CheckEnoughCrossSections(int used, bool extra);
    // Whether a test takes cross-section i: 1 yes, 0 skipped (dropped
    // before; used falls by one), -1 the run ends (a balanced run missing
    // it, or a user break).
    int TakeCrossSection(int i, int& used);
    void NoteObservations(int count, int& firstCount);
};

// Statistic labels of the result rows and the method labels of titles.
std::string PanelStatisticLabel(int code, bool methodForm);

// Table lookups (the published tables, panel_root_published.inc).
void LlcAdjustmentFactors(int deterministic, int T, double* mean, double* sd);
// E(t) and Var(t); false with error 29 for T < 4 (T = 4 uses the T = 5 row).
bool IpsMomentsLookup(int T, int lag, bool trend, double* mean, double* variance);
double IpsTbarCriticalValue(int T, int N, bool trend, int level);
double LinearInterpolate(double y1, double y0, double x1, double x0, double x);

// Dialog list positions of kernels and bandwidth methods.
int KernelCodeOfListPosition(int position);
int ListPositionOfKernelCode(int code);
int BandwidthMethodOfListPosition(int position);
int DeterministicCodeOrZero(int code);

// Replaces the detail of the pending error (its code and subject stay).
void SetPendingErrorDetail(const std::string& detail);

// The lag-list rules: one number for all N cross-sections, or exactly N
// numbers (215 fewer, 216 more); NA entries error 704.
bool ReadPerCrossSectionList(const std::string& text, int N, std::vector<double>& out);
