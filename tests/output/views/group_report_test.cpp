// The group's formatted table: period values by transformation and
// conversion against pandas, sample modes, automatic formats, headings,
// blocks of years and the frequency check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/lists/group_report_spec.h"
#include "data/series/series.h"
#include "output/output_front_end_access.h"
#include "output/table/dense_table.h"
#include "output/views/group_report.h"
#include "support/scoped_hook.h"
#include "support/series_test_page.h"

namespace {

// Expected values written by this pandas 1.5.3 script (inf from a zero base
// made missing, as the table shows a change from 0 as missing; pct_change
// without its forward fill, as a missing value gives a missing change):
//   t = np.arange(48.0)
//   idx = pd.period_range('1990Q1', periods=48, freq='Q').to_timestamp(how='start')
//   s1 = 100+t+5*np.sin(t); s2 = 50+2*t; s2[5] = 0; s2[10] = s2[21] = np.nan
//   s3 = 10*np.cos(0.5*t)+3
//   clean = lambda x: x.replace([np.inf, -np.inf], np.nan)
//   avgYear = clean(s.resample('A').mean().pct_change(fill_method=None)*100)
//   thenAvg = clean(s.pct_change(4, fill_method=None)).mul(100).resample('A').mean()
//   annual  = clean(((s/s.shift(1))**4-1)*100)
//   d1 = s.diff(1); d4 = s.diff(4)
//   first = s.resample('A').first(); last = s.resample('A').last()
const double kAvgYear[3][12] = {
    {NA, -0.036157667993885756, 5.291985892323403, 5.565018237368635, -0.18944070162728588, 6.451401548295488, 3.0444869006195585, 0.7263465309085282, 6.518708161008191, 1.081221038691349, 2.2014600607990875, 5.583607236361576},
    {NA, -13.207547169811317, 49.2753623188406, 12.135922330097081, 10.389610389610393, 9.803921568627437, 8.21428571428573, 7.920792079207928, 7.339449541284404, 6.8376068376068355, 6.400000000000006, 6.015037593984962},
    {NA, -152.69554861953307, -168.31637915265134, 219.09927638267737, -134.35715918043394, -125.62977885855977, 1117.8375133889003, -116.64447949340695, -31.804769446308878, -988.8211962918215, -97.84053867776915, -1380.8441567840664},
};
// Rows are the members S1 to S3, columns the years 1990 to 2001. The order of the two steps
// matters: S2 has 50, 52, 54, 56 in 1990 and 58, 0, 62, 64 in 1991. Averaging first gives 46 / 53
// - 1 = -13.21 percent, as in the table above; averaging the four changes 16, -100, 14.81 and
// 14.29 gives the -13.72 here. In 1992 two of the four changes are missing and the mean is taken
// over the other two.
const double kThenAvg[3][12] = {
    {NA, -0.004579176588387357, 5.552555314355753, 5.715800086680877, -0.10524127522938131, 6.560419242284113, 3.158931785695698, 0.8911626234961278, 6.562248320704322, 1.1278640219954479, 2.3851853628676203, 5.638464928026743},
    {NA, -13.724867724867726, 13.146551724137934, 11.665676371558723, 10.398384214173696, 9.383110744426682, 8.577620173364844, 7.924677563333027, 7.342540408578147, 6.840105816850716, 6.402049075403121, 6.016738602340005},
    {NA, -176.31926019730946, -89.09801899451575, 229.85512746793532, -144.3000585378541, -213.23982199118046, -210.15997185529565, -119.98338838901219, 25.022456551235067, 1136.4060755312605, -95.19927587326531, -176.4669120361953},
};
// One figure per quarter, the quarterly change compounded over four quarters. S2's second figure
// is (52 / 50)^4 - 1 = 16.985856 percent. Its 0 at index 5 gives -100 there and a missing value at
// index 6, where it would be the divisor; the missing value at index 10 also takes out index 11.
const double kAnnual[3][48] = {
    {NA, 22.513629911768863, 5.189437885666925, -10.246314097865362, -12.795437674657428, -0.04233740569825617, 18.743854013574456, 23.563289248868635, 10.009668163223772, -6.514478760414367, -12.93704428559801, -4.6872690361092655, 13.117215877536982, 22.902559893012175, 14.07441102220799, -2.338451619276505, -11.912636825685007, -8.013543761692388, 7.519327472528103, 20.71004290446188, 17.081190524594405, 2.001126805990605, -9.9209596144177, -10.049853494741024, 2.389448050095244, 17.3147909492686, 18.809477618517633, 6.2069224212459195, -7.166705266825546, -10.882409560840877, -1.9649193761059336, 13.139812400731653, 19.157148187043127, 9.977474420754206, -3.867676796861852, -10.63142887264339, -5.362088841670243, 8.63369647969392, 18.16148861269038, 13.030089854230397, -0.2595489522639327, -9.438986337196598, -7.7238581270528295, 4.209113416004007, 15.99649990227503, 15.131070730393237, 3.4044592428135845, -7.464904399316541},
    {NA, 16.985856, 16.295166485767343, 15.658370355316919, 15.0694046751354, -100.0, NA, 13.541110597376772, 13.09823989868164, 12.68339122083173, NA, NA, 11.582706999695125, 11.257037148889527, 10.949165905725122, 10.657674001627848, 10.381289062499954, 10.118867094563221, 9.869376700037513, 9.63188556455905, 9.40554884399971, NA, NA, 8.786127617768402, 8.597385736159291, 8.416578473393965, 8.243215999999997, 8.076847975396406, 7.917059648646707, 7.763468412128471, 7.615720747928778, 7.473489515743403, 7.336471538551614, 7.2043854486183, 7.076969761664698, 6.953981151506472, 6.8351929012345325, 6.720393510224487, 6.609385438988369, 6.501983976218795, 6.3980162143707275, 6.29732012184443, 6.199743701308935, 6.1051442249788535, 6.013387538762682, 5.924347428153776, 5.837905039566826, 5.753948351547455},
    {NA, -32.672567352827954, -74.07153791940154, -96.21101881211793, -99.03669265418297, 34559.258359528074, 259.359114343835, -27.606771676918196, -90.46791518088764, -99.5951651347201, 183175.75020195136, 791.9690803843868, 143.62447317654966, 5.313872036564926, -53.54859950382984, -85.82783008239775, -99.67410637108199, 1360.1002749088318, 1576.6365167927947, 69.36551106893984, -64.2541650494881, -98.87568399369378, 804.5889267914166, 4283.265912597451, 354.73591728442517, 65.7091377998504, -25.07215933406065, -69.82368874367498, -94.32791577966863, -99.97498639670057, 490576.50788510847, 374.4909307853091, -11.707444695092462, -85.98429830925846, -99.99854871161526, 19132259.455575746, 1068.1981224471401, 177.56395857579693, 16.84026313838953, -47.720024359899405, -82.56646518524508, -99.06071123453948, 59.50552312415112, 2942.0121476927466, 109.51965672599093, -54.99643830545891, -97.2795768591158, 9.350473666312764},
};
// A difference has no divisor, so S2's 0 leaves no gap here: index 5 is 0 - 58 = -58 and index 6
// is 62 - 0 = 62. The missing observations at 10 and 21 each take out their own index and the
// next.
const double kD1[3][48] = {
    {NA, 5.207354924039478, 1.339132210088934, -2.8408870938290818, -3.4896125168389744, -0.010608896776048482, 4.3975438823210595, 5.682010484588574, 2.661858239522971, -1.8861988069081264, -3.7806979806556313, -1.2798454783066688, 3.3170864427513465, 5.783699774135371, 3.852201594341153, -0.7015975776887728, -3.690955784110912, -2.36747087607246, 2.052051225539401, 5.504322282173149, 4.8153402053233805, 0.6185519390421348, -3.2275347391322953, -3.1868454744238335, 0.7032102108427409, 4.866133059544239, 5.474551002886898, 1.969087389624491, -2.4273507004831743, -3.67269836260418, -0.6219886993994663, 3.919969893848986, 5.777321632823771, 3.24242589432788, -1.354145869936218, -3.786326778080877, -1.817980919734822, 2.7412036004305946, 5.699533560331929, 4.337134037873511, -0.09341112902370696, -3.5186791464202827, -2.789494395554641, 1.4237340264351985, 5.247383338670062, 5.1660079971435096, 1.2544241155734426, -2.891076124517923},
    {NA, 2.0, 2.0, 2.0, 2.0, -58.0, 62.0, 2.0, 2.0, 2.0, NA, NA, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, NA, NA, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0},
    {NA, -1.2241743810962742, -3.372802560222329, -4.695651042004368, -4.868840382148453, -3.8499677899979146, -1.8884888105351152, 0.535358093096491, 2.8281306642718436, 4.4284782143283214, 4.9445798489400605, 4.250075888280337, 2.5150051235910613, 0.16417339077657545, -2.2268537138471896, -4.072669365082788, -4.921353516436394, -4.5651186887621, -3.091183591998533, -0.8604189431170166, 1.5810062711992607, 3.6353460108045983, 4.799626259840434, 4.788790607649551, 3.6054919997948636, 1.5394432044608841, -0.9035149772838462, -3.12526118140304, -4.581834451020583, -4.916614849965386, -4.047636460701164, -2.1876554996006297, 0.2079398249549964, 2.552624228206712, 4.272337194511166, 4.946033012630564, 4.4087674503262075, 2.792081855041758, 0.4917972443841325, -1.9288964837272502, -3.8773290800055227, -4.87645629091932, -4.681656929457283, -3.3406246731705567, -1.1816909885331324, 1.2665618630112174, 3.4047161976011813, 4.709277263389769},
};
// The change on the same quarter a year earlier, so the first four figures are missing. S2's 0
// shows at index 5 as 0 - 52 = -52 and at index 9 as 68 - 0 = 68; its missing values at 10 and 21
// come back at 14 and 25.
const double kD4[3][48] = {
    {NA, NA, NA, NA, 0.2159875234603561, -5.001976297355171, -1.9435646251230452, 6.57933295329461, 12.730803709656556, 10.855213799524478, 2.676971936547787, -4.284884026347456, -3.62965582311908, 4.040242757924418, 11.673142332921202, 12.251390233539098, 5.24334800667684, -2.9078226435309915, -4.707973012332744, 1.4979468475291782, 10.00424283696347, 12.990265652078065, 7.710679687406369, -0.9804880691906135, -5.092618063671253, -0.8450369431691485, 7.857048798850045, 13.012981662898369, 9.882420751572454, 1.3435893294240344, -4.75295037286233, -2.8020678686378346, 5.4026044646691105, 12.31772872160117, 11.585571551064419, 3.879274879134556, -3.716027673424037, -4.217249967321322, 2.8364294629468247, 10.959890278901213, 12.684460069612328, 6.424577322761451, -2.0644506331251193, -4.977850644563432, 0.3629438231303368, 9.047630966694129, 13.091549477822213, 8.776739326869091},
    {NA, NA, NA, NA, 8.0, -52.0, 8.0, 8.0, 8.0, 68.0, NA, 8.0, 8.0, 8.0, NA, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, NA, 8.0, 8.0, 8.0, NA, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0, 8.0},
    {NA, NA, NA, NA, -14.161468365471425, -16.787261774373064, -15.30294802468585, -10.071938889584992, -2.3749678431646952, 5.903478161161541, 12.736546820636717, 16.451264615820563, 16.13813907513978, 11.873834251588034, 4.702400688800784, -3.620344564562341, -11.056703204589796, -15.785995284128472, -16.650325162279813, -13.438074740314043, -6.935714952678389, 1.2647497468883095, 9.155559598727276, 14.804769149493843, 16.829254878089444, 14.733352071745731, 9.030210834621451, 1.1161590455688613, -7.071167405246586, -13.527225459672856, -16.671346943090175, -15.733741261287763, -10.943966985312183, -3.4747279071400854, 4.845245748072244, 11.978934260303438, 16.17976188567465, 16.419219512509695, 12.638679562382663, 5.763750066024848, -2.5223464643068825, -10.190884610267961, -15.364338784109375, -16.77606697355268, -14.080428882080291, -7.937410728149755, 0.14896239890870966, 8.198864335469034},
};
// The first quarter's level of each year, indexes 0, 4, 8 and so on: S2 starts 50, 58. The altered
// S2 observations 5, 10 and 21 fall in second and third quarters, so neither this table nor the
// next contains them.
const double kFirst[3][12] = {
    {100.0, 100.21598752346036, 112.94679123311691, 109.31713540999783, 114.56048341667467, 124.56472625363814, 119.47210818996689, 129.35452894153934, 134.75713340620845, 131.04110573278442, 143.72556580239674, 144.08850962552708},
    {50.0, 58.0, 66.0, 74.0, 82.0, 90.0, 98.0, 106.0, 114.0, 122.0, 130.0, 138.0},
    {13.0, -1.161468365471424, -3.536436208636119, 12.601702866503661, 1.5449996619138646, -5.390715290764524, 11.438539587324922, 4.367372182078336, -6.5765948032338475, 9.603167082440802, 7.080820618133919, -6.999608263946373},
};
// The fourth quarter's level of each year, indexes 3, 7, 11 and so on: S2 starts 56, 64.
const double kLast[3][12] = {
    {103.70560004029933, 110.28493299359394, 106.00004896724649, 118.25143920078558, 119.74938604831476, 118.76889797912415, 131.78187964202252, 128.97981177338468, 132.85908665251924, 143.81897693142045, 138.84112628685702, 147.6178656137261},
    {56.0, 64.0, 72.0, 80.0, 88.0, 96.0, 104.0, 112.0, 120.0, 128.0, 136.0, 144.0},
    {3.707372016677029, -6.364566872907963, 10.0866977429126, 6.466353178350259, -6.9717215619637845, 7.833047587530058, 8.94920663309892, -6.784534628188844, 5.194399632114594, 10.958149698139442, -5.81791727541324, 2.3809470600557945},
};

// Reads the number behind a cell instead of its rounded text. An absent cell and a cell that is
// not a numCell both come back as NA, since the cast yields null for either.
double Value(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    auto* number = dynamic_cast<numCell*>(view);
    return number ? number->GetValue() : NA;
}

std::string Cell(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, "NA").c_str() : "<none>";
}

// The table row of member i's figures in a block (-1 when none).
int FigureRow(const GroupReport& report, int member, int block, int which = 0) {
    // Rows() leaves out the table's top heading row, hence the 1 added to the index. Kind 3 marks
    // a row of figures, and which tells a member's first row (0) from its second (1). On a page
    // with one member, entry 0 is the block's heading and entry 1 its figures, which stand in
    // table row 2.
    for (size_t r = 0; r < report.Rows().size(); ++r) {
        const GroupReport::RowEntry& row = report.Rows()[r];
        if (row.kind == 3 && row.member == member && row.block == block && row.which == which)
            return static_cast<int>(r) + 1;
    }
    return -1;
}

// Compares with a tolerance that is relative above 1 and absolute below it, so figures near zero
// are not held to an impossible precision: an expected 490576.5 may be off by about 4.9e-7, an
// expected 0.2 by 1e-12. NA is settled first, because it has to match as missing and not as a
// number.
void ExpectClose(double actual, double expected, const std::string& where) {
    if (IsNA(expected)) {
        EXPECT_TRUE(IsNA(actual)) << where << " gave " << actual;
        return;
    }
    // A fatal check returns from this helper alone, so the caller's loops go on and report the
    // other cells too.
    ASSERT_FALSE(IsNA(actual)) << where;
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << where;
}

// A quarterly page of 1990Q1-2001Q4 with the three series of the peer
// script in a group.
class QuarterlyReportTest : public ::testing::Test {
protected:
    // The page is set up in the initializer list, before the body creates the series that are to
    // belong to it.
    QuarterlyReportTest() : page(kFrequencyQuarterly, "1990Q1", 48) {
        series* made[3] = {new series("S1", 1, 1, kSeriesStored), new series("S2", 1, 1, kSeriesStored),
                           new series("S3", 1, 1, kSeriesStored)};
        for (int i = 0; i < 48; ++i) {
            const double t = i;
            // These three formulas must stay equal to s1, s2 and s3 in the script above; a change
            // here calls for new expected tables.
            made[0]->SetValue(i, 100 + t + 5 * std::sin(t));
            made[1]->SetValue(i, 50 + 2 * t);
            made[2]->SetValue(i, 10 * std::cos(0.5 * t) + 3);
        }
        // Set after the loop, which would otherwise overwrite them. The indexes are 1991Q2, 1992Q3
        // and 1995Q2: a zero to divide by and two missing values in different years.
        made[1]->SetValue(5, 0);
        made[1]->SetValue(10, NA);
        made[1]->SetValue(21, NA);
        // The order of the names fixes the member numbers 0, 1 and 2, which are also the row
        // numbers of the expected tables.
        group.AddItems("S1 S2 S3", false, false, kItemExpressions, false, nullptr);
    }
    // Drops whatever error a test left pending, so the next test starts without one.
    ~QuarterlyReportTest() override { ClearError(); }

    // Gives the group's own settings by reference. The tests change them before they build a
    // GroupReport, which takes its layout and figures from them.
    GroupReportSpec& Spec() { return group.GetReportSpecOrDefault(); }

    // Declared before the group on purpose: members are built in this order and destroyed in
    // reverse, so the page exists for as long as the group does.
    SeriesTestPage page;
    series_list group;
};

// Quarterly columns 1-4, a gap, the annual column 6.
constexpr int kAnnualColumn = 6;

// Each case joins a transformation flag with a conversion flag, builds a fresh report and compares
// the annual column of every block with the script's yearly figures, 3 members by 12 years.
TEST_F(QuarterlyReportTest, AnnualColumnsByConversion) {
    const struct {
        int flags;
        const double (*expected)[12];
        const char* name;
    } kCases[] = {
        {kReportYearPercentChange | kReportAverageThenTransform, kAvgYear, "average then transform"},
        {kReportYearPercentChange | kReportTransformThenAverage, kThenAvg, "transform then average"},
        {kReportLevel | kReportFirstPeriod, kFirst, "first period"},
        {kReportLevel | kReportLastPeriod, kLast, "last period"},
    };
    for (const auto& row : kCases) {
        Spec().firstRowFlags = row.flags;
        GroupReport report(&group, page.Page());
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // 48 quarters at four to a block make 12 blocks. The check is fatal because the loops
        // below ask for blocks 0 to 11.
        ASSERT_EQ(report.BlockCount(), 12);
        for (int member = 0; member < 3; ++member)
            for (int year = 0; year < 12; ++year)
                ExpectClose(Value(report, kAnnualColumn, FigureRow(report, member, year)), row.expected[member][year],
                            std::string(row.name) + " member " + std::to_string(member) + " year " + std::to_string(year));
    }
}

// Compares the quarterly columns, which show the page's own observations transformed without any
// conversion to years.
TEST_F(QuarterlyReportTest, NativeColumnsByTransformation) {
    const struct {
        int flags;
        const double (*expected)[48];
        const char* name;
    } kCases[] = {
        {kReportAnnualRate | kReportAverageThenTransform, kAnnual, "annualised change"},
        {kReportDifference | kReportAverageThenTransform, kD1, "difference"},
        {kReportYearDifference | kReportAverageThenTransform, kD4, "year difference"},
    };
    for (const auto& row : kCases) {
        Spec().firstRowFlags = row.flags;
        GroupReport report(&group, page.Page());
        // An observation's place follows from its index: the remainder by 4 picks the column and
        // the quotient the block. Observation 10, 1992Q3, is in column 1 + 2 = 3 of block 2.
        for (int member = 0; member < 3; ++member)
            for (int obs = 0; obs < 48; ++obs)
                ExpectClose(Value(report, 1 + obs % 4, FigureRow(report, member, obs / 4)), row.expected[member][obs],
                            std::string(row.name) + " member " + std::to_string(member) + " obs " + std::to_string(obs));
    }
}

TEST_F(QuarterlyReportTest, LayoutLabelsAndMissingText) {
    // With both flag sets filled, each member takes two rows: which 0 shows the percent change and
    // which 1 the level.
    Spec().firstRowFlags = kReportPercentChange | kReportAverageThenTransform;
    Spec().secondRowFlags = kReportLevel | kReportAverageThenTransform;
    // Member 1 is S2, which gets a heading row of its own above its figures. The next call instead
    // replaces the label of S3's first row and adds no row.
    group.SetMemberHeading("Output", 1);
    group.SetMemberRowLabel("Prices", 2, 0);
    GroupReport report(&group, page.Page());
    EXPECT_EQ(Cell(report, 1, 0), "Q1");
    EXPECT_EQ(Cell(report, 4, 0), "Q4");
    // One annual column a block: "Year" centred over it.
    const std::string year = Cell(report, kAnnualColumn, 0);
    // The blanks are half of what the column has left beside the four letters of "Year", at 10
    // width units a character. A width of 120 would give (12 - 4) / 2 = 4 blanks.
    EXPECT_EQ(year, std::string(static_cast<size_t>((report.GetColumnWidth(kAnnualColumn) / 10 - 4) / 2), ' ') + "Year");
    EXPECT_EQ(Cell(report, 5, 0), "") << "the gap between the column groups";
    // Block 2 (1992): its heading row, S1's two rows, S2's heading and two
    // rows, S3's two rows, then an empty row.
    const int first = FigureRow(report, 0, 2);
    // The row above a block's first figures holds its year, over the quarters in column 1 and
    // again over the annual column.
    EXPECT_EQ(Cell(report, 1, first - 1), "1992");
    EXPECT_EQ(Cell(report, kAnnualColumn, first - 1), "1992");
    EXPECT_EQ(Cell(report, 0, first), "S1 (% ch.)");
    // The second row of a member carries blanks instead of repeating the name.
    EXPECT_EQ(Cell(report, 0, first + 1), "   ");
    EXPECT_EQ(Cell(report, 0, first + 2), "Output");
    EXPECT_EQ(Cell(report, 0, first + 3), "S2 (% ch.)");
    EXPECT_EQ(Cell(report, 0, first + 5), "Prices");
    // Offset 7 is the empty row that closes the block. Offset 8 is already the heading row of
    // 1993, whose label column is empty because its years stand over the figures.
    EXPECT_EQ(Cell(report, 0, first + 7), "");
    EXPECT_EQ(Cell(report, 0, first + 8), "");
    // S2's change from the 0 of 1991Q2 is missing, shown as "-- ".
    const int s2 = FigureRow(report, 1, 1);
    // Block 1 is 1991 and column 3 its third quarter, where 62 would be divided by 0. The cell
    // shows its own text for a missing value and not the "NA" that Cell passes to GetText.
    EXPECT_EQ(Cell(report, 3, s2), "-- ");
    // The last block ends without an empty row.
    EXPECT_EQ(report.Rows().back().kind, 3);
}

TEST_F(QuarterlyReportTest, AppliedFontIsKeptAndMeasuresTheLabels) {
    // A display on which bold text is twice as wide as the average
    // character of 7 pixels.
    OutputFrontEndAccess display;
    display.TextWidth = [](const LogFont& font, int, const char*, int n) { return n * (font.weight >= 700 ? 14 : 7); };
    display.MeasureFontAtScale = [](const LogFont&, double, int* line, int* width) {
        *line = 16;
        *width = 7;
    };
    // Installed before the first report is built, so that the plain width below and the bold one
    // are measured by the same display.
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> scoped(display);
    GroupReport report(&group, page.Page());
    // Taken before ApplyFont, which changes the width of the label column in place.
    const int plain = report.GetColumnWidth(0);
    LogFont bold;
    bold.height = 12;
    bold.weight = 700;
    std::snprintf(bold.faceName, sizeof bold.faceName, "%s", "Serif");
    report.ApplyFont(bold);
    // The labels "S1" to "S3": two characters more at double width.
    EXPECT_EQ(report.GetColumnWidth(0) - plain, 20);
    // The settings keep it, and a new view of the group shows it.
    EXPECT_EQ(Spec().font[0], 12);
    GroupReport again(&group, page.Page());
    // The second report was never given a font itself; it can have one only through the group's
    // settings. The check is fatal because the next lines use the pointer.
    ASSERT_NE(again.GetOwnTableFont(), nullptr);
    EXPECT_EQ(again.GetOwnTableFont()->weight, 700);
    EXPECT_EQ(std::string(again.GetOwnTableFont()->faceName), "Serif");
    EXPECT_EQ(again.GetColumnWidth(0), report.GetColumnWidth(0));

    // Frozen, the table keeps its font, title, widths and figures.
    again.SetTitle(vstring("Frozen output"));
    // The copy takes the title as it stands at this moment, so SetTitle has to come first. The
    // unique_ptr owns the copy.
    std::unique_ptr<DenseSheet> frozen(DenseSheet::ConstructFrozenCopy(again));
    ASSERT_NE(frozen, nullptr) << ErrorCode();
    EXPECT_EQ(std::string(frozen->GetTitle().c_str()), "Frozen output");
    EXPECT_EQ(frozen->GetTableFont().weight, 700);
    EXPECT_EQ(frozen->GetColumnWidth(0), again.GetColumnWidth(0));
    // The first S1 row of each (a frozen copy may add a rule under the
    // headings).
    auto firstS1 = [](Table& table) {
        for (int r = 0; r < table.GetRowCount(); ++r)
            if (Cell(table, 0, r) == "S1") return r;
        return -1;
    };
    // The row is looked up in each table separately, since the same figures may stand in different
    // rows. The exact match with "S1" works because this test leaves the row flags at their
    // defaults; a percent change would make the label "S1 (% ch.)".
    const int shown = firstS1(again), copied = firstS1(*frozen);
    ASSERT_GE(shown, 0);
    ASSERT_GE(copied, 0);
    for (int c = 1; c <= kAnnualColumn; ++c) EXPECT_EQ(Cell(*frozen, c, copied), Cell(again, c, shown)) << c;
}

// Whether a bold font was measured.
bool& MeasuredBold() {
    // A function-local static, because the measuring lambda below captures nothing and needs some
    // place outside itself to leave its result.
    static bool measured = false;
    return measured;
}

// Printing measures the labels in bold although the table on screen is not bold, and afterwards
// the column must have its screen width again. Both weights measure 7 pixels a character here, so
// it is the flag, not a width, that shows the bold measurement took place.
TEST_F(QuarterlyReportTest, PrintMeasuresTheLabelsInBoldThenRestores) {
    OutputFrontEndAccess display;
    display.TextWidth = [](const LogFont& font, int, const char*, int n) {
        if (font.weight >= 700) MeasuredBold() = true;
        return n * 7;
    };
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> scoped(display);
    GroupReport report(&group, page.Page());
    const int shown = report.GetColumnWidth(0);
    // Reset after the report is built, so that the flag speaks for the measurements of Print and
    // not for those of the constructor.
    MeasuredBold() = false;
    // mkdtemp writes the folder's name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char folder[] = "/tmp/ostrel-report-print-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/report.pdf";
    report.Print(path.c_str(), 0);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(MeasuredBold());
    EXPECT_EQ(report.GetColumnWidth(0), shown);
    // The file goes first, because rmdir removes an empty folder only.
    unlink(path.c_str());
    rmdir(folder);
}

// In these modes the table has a single block: four quarters chosen from one end of the sample,
// then a column for each of the twelve years. Mode 1 shows the last four quarters, from
// observation 44, and mode 2 the first four, from observation 0.
TEST_F(QuarterlyReportTest, SampleModesShowTheFirstOrLastObservations) {
    Spec().firstRowFlags = kReportLevel | kReportAverageThenTransform;
    const struct {
        int mode;
        const char* firstHeading;
        int firstObs;
    } kModes[] = {{1, "2001:1", 44}, {2, "1990:1", 0}};
    for (const auto& row : kModes) {
        Spec().sampleMode = row.mode;
        GroupReport report(&group, page.Page());
        ASSERT_EQ(report.BlockCount(), 1);
        EXPECT_EQ(Cell(report, 1, 0), row.firstHeading) << row.mode;
        // Keeps the year and the colon and puts in the last quarter, so "2001:1" becomes "2001:4".
        EXPECT_EQ(Cell(report, 4, 0), std::string(row.firstHeading).substr(0, 5) + "4") << row.mode;
        EXPECT_EQ(Cell(report, 6, 0), "1990") << row.mode;
        EXPECT_EQ(Cell(report, 17, 0), "2001") << row.mode;
        // One label column, four quarters, the gap in column 5 and twelve years in columns 6 to 17
        // make 18.
        EXPECT_EQ(report.GetColumnCount(), 18);
        EXPECT_DOUBLE_EQ(Value(report, 1, FigureRow(report, 0, 0)), 100 + row.firstObs + 5 * std::sin(row.firstObs));
        // S3's mean for 1990, worked out from its formula: the constant 3 in each of the four
        // quarters adds up to the 12. Column 6 is 1990 in both modes, as the mode moves the
        // quarterly columns but not the annual ones.
        EXPECT_DOUBLE_EQ(Value(report, 6, FigureRow(report, 2, 0)),
                         (10 * (std::cos(0.0) + std::cos(0.5) + std::cos(1.0) + std::cos(1.5)) + 12) / 4);
    }
}

// Pins the format code chosen for a whole set of values. A set of missing values gives the same
// code as an empty one. The code need not keep every digit of every value: 12.5 with 3.25 gives 1,
// and 1.5 with 123456.5 gives 0. A single very large or very small value decides for the set, as
// 1e-5 does beside 2.
TEST(GroupReportTest, AutomaticFormatOfValueSets) {
    const struct {
        std::vector<double> values;
        int digits;
    } kCases[] = {
        {{}, -5},
        {{NA, NA}, -5},
        {{1e8}, -7},
        {{1e-5, 2}, -7},
        {{1, 2, 300}, 0},
        {{0.5, 1234567}, -7},
        {{1.5, 123456.5}, 0},
        {{250.5}, 1},
        {{12.5, 3.25}, 1},
        {{0.25, 0.5}, 3},
        {{0.0123}, 4},
    };
    for (const auto& row : kCases) EXPECT_EQ(ReportAutomaticFormat(row.values), row.digits) << row.values.size();
}

TEST(GroupReportTest, TwelveAnnualYearsInRowsOfFive) {
    SeriesTestPage page(kFrequencyAnnual, "1990", 12);
    auto* a = new series("A", 1, 1, kSeriesStored);
    // The values count up from 1, so a figure tells its year: 1990 holds 1 and 2001 holds 12.
    for (int i = 0; i < 12; ++i) a->SetValue(i, i + 1);
    series_list group;
    group.AddItems("A", false, false, kItemExpressions, false, nullptr);
    GroupReport report(&group, page.Page());
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Five years per row by default on an annual page: blocks of 5, 5, 2.
    ASSERT_EQ(report.BlockCount(), 3);
    // Row 0 belongs to "Year", so the first block's own heading is row 1.
    EXPECT_EQ(Cell(report, 1, 1), "1990");
    EXPECT_EQ(Cell(report, 5, 1), "1994");
    // Row 0: one "Year", its leading blanks centring it over the block's
    // five columns, running on from the first of them.
    int width = 0;
    // "Year" is centred over all five columns, so their widths are added up before the blanks are
    // worked out.
    for (int c = 1; c <= 5; ++c) width += report.GetColumnWidth(c);
    const std::string year = Cell(report, 1, 0);
    EXPECT_EQ(year, std::string(static_cast<size_t>((width / 10 - 4) / 2), ' ') + "Year");
    EXPECT_GT(year.size(), 4u + 5u);
    // The leading blanks do the centring by themselves; any justification other than left would
    // shift the text a second time.
    EXPECT_EQ(report.GetCell(1, 0)->GetFlags() & kCellJustifyMask, static_cast<uint32_t>(kCellJustifyLeft));
    // The text starts in column 1 and is wider than its four letters need, so the cells to its
    // right must be empty for it to run on over them.
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(Cell(report, c, 0), "") << c;
    // The last block holds just 2000 and 2001, in columns 1 and 2; its third column has no year
    // and stays empty.
    EXPECT_EQ(Cell(report, 1, FigureRow(report, 0, 2) - 1), "2000");
    EXPECT_EQ(Cell(report, 3, FigureRow(report, 0, 2) - 1), "");
    EXPECT_EQ(Value(report, 2, FigureRow(report, 0, 2)), 12);
    // Heading, figures and an empty row for the first two; heading and
    // figures for the last.
    EXPECT_EQ(report.GetRowCount(), 1 + 3 + 3 + 2);
}

TEST(GroupReportTest, MonthlyHeadingsAndOtherFrequencies) {
    {
        // The inner scope destroys the monthly page and its group before the daily page below is
        // made.
        SeriesTestPage page(kFrequencyMonthly, "2000M01", 12);
        // The pointer is not kept: the constructor enters the series in the page under its name,
        // and AddItems finds it by that name.
        new series("MS", 1, 1, kSeriesStored);
        series_list group;
        group.AddItems("MS", false, false, kItemExpressions, false, nullptr);
        GroupReport report(&group, page.Page());
        EXPECT_EQ(Cell(report, 1, 0), "Jan");
        EXPECT_EQ(Cell(report, 12, 0), "Dec");
        // Twelve months fill columns 1 to 12 and column 13 is the gap, so the year comes in column
        // 14, where a quarterly page has it in column 6.
        EXPECT_EQ(Cell(report, 14, 0), "2000");
    }
    SeriesTestPage daily(kFrequencyDaily5, "1/3/2000", 10);
    new series("DS", 1, 1, kSeriesStored);
    series_list group;
    group.AddItems("DS", false, false, kItemExpressions, false, nullptr);
    // A five-day daily page has no layout of this kind, so MakeGroupReport is expected to return
    // null and leave the frequency error pending. The unique_ptr would free a report if one came
    // back.
    std::unique_ptr<GroupReport> report(MakeGroupReport(&group));
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorReportFrequency);
    // This test has no fixture to tidy up after it, so it clears the error it provoked itself.
    ClearError();
}

}  // namespace
