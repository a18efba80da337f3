// Factor rotation against independent peers: orthomax, oblimin, parsimax
// and (partial) target rotations against statsmodels' rotate_factors,
// varimax with and without Kaiser rows against R's stats::varimax, promax
// written out in R, and the criteria without a peer (their value written
// in R at fixed loadings, their gradient against central differences and
// a vanishing projected gradient at our solution); with the edge cases of
// the step rule and of the criteria.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_rotation.h"

namespace {

// The 10 x 3 loadings every peer call below starts from, row by row.
const double kA[10][3] = {{0.83, 0.21, 0.10}, {0.77, 0.30, -0.05}, {0.71, 0.15, 0.25}, {0.40, 0.68, 0.12},
                          {0.35, 0.75, -0.08}, {0.45, 0.62, 0.20}, {0.30, 0.10, 0.72}, {0.25, 0.22, 0.66},
                          {0.52, -0.10, 0.58}, {0.60, 0.40, 0.35}};

// Each call allocates a new matrix, so a test may change signs, zero a row or use the result as a
// work matrix while kA stays the reference.
RealMatrix Loadings() {
    RealMatrix a;
    a.Allocate(10, 3);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 3; ++j) a(i, j) = kA[i][j];
    return a;
}

// The identity of order m, which the tests hand over as the starting rotation. Fill(0) comes first
// because the loop sets the diagonal alone.
RealMatrix Square(int m) {
    RealMatrix t;
    t.Allocate(m, m);
    t.Fill(0);
    for (int j = 0; j < m; ++j) t(j, j) = 1;
    return t;
}

// Builds a parameter vector in the order of the list. That order matters to the criteria that take
// several values, such as promax with {3.0, 1.0}.
RealVector Vector(std::initializer_list<double> values) {
    RealVector v;
    v.Allocate(static_cast<int64_t>(values.size()));
    int k = 0;
    for (double x : values) v[k++] = x;
    return v;
}

// The target of the target cases: factor 1 for variables 1-3, 2 for 4-6,
// 3 for 7-9, one half everywhere in row 10 (NA there for the partial one).
RealVector TargetVector(bool partial) {
    // The vector holds the 10 x 3 target column by column, so variable i on factor j is at i + 10
    // * j. Integer division picks the factor: i = 4 gives 4 / 3 = 1, so variable 5 has its 1.0 in
    // the second column. Row 10 has to be tested first, since 9 / 3 = 3 matches no column and
    // would give a row of zeros.
    RealVector v;
    v.Allocate(30);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 10; ++i) v[i + 10 * j] = i == 9 ? (partial ? NA : 0.5) : (i / 3 == j ? 1.0 : 0.0);
    return v;
}

// Every expected column (column-major values) matches one of ours up to
// sign, in L and in T alike.
void ExpectSameSolution(const RealMatrix& l, const RealMatrix& t, const std::vector<double>& el,
                        const std::vector<double>& et, double tolerance, const char* name) {
    // The order and the signs of the factors are arbitrary in a rotation, so two correct programs
    // may return the same solution with its columns swapped or reflected. Each expected column is
    // therefore paired with one of ours before any number is compared.
    const int p = l.rows, m = l.columns;
    for (int j = 0; j < m; ++j) {
        // Our column with the largest absolute inner product with the expected one is taken as its
        // partner. A wrong pairing can't hide a difference, because the entries of the chosen
        // column are still compared one by one.
        int best = 0;
        double bestDot = 0, sign = 1;
        for (int k = 0; k < m; ++k) {
            double dot = 0;
            for (int i = 0; i < p; ++i) dot += l(i, k) * el[i + j * p];
            // The absolute value lets a reflected column win as well, while bestDot keeps the
            // signed product so that the reflection can be undone below.
            if (std::fabs(dot) > std::fabs(bestDot)) {
                bestDot = dot;
                best = k;
            }
        }
        // One sign serves both matrices. Reversing a column of T reverses the same column of A T,
        // and also that of A (T^-1)', so L and T must flip together in the orthogonal and in the
        // oblique case.
        sign = bestDot < 0 ? -1 : 1;
        // The expected values are indexed with p rows per column: variable 4 on factor 2 is el[3 +
        // 1 * 10] = el[13], which is 0.7263 in the varimax case.
        for (int i = 0; i < p; ++i) EXPECT_NEAR(sign * l(i, best), el[i + j * p], tolerance) << name << " L " << i << "," << j;
        // T has m rows per column, so its stride is m and not p; the partner column and sign are
        // those found from the loadings.
        for (int i = 0; i < m; ++i) EXPECT_NEAR(sign * t(i, best), et[i + j * m], tolerance) << name << " T " << i << "," << j;
    }
}

// One call of the peer and its answer. The name is more than a label: the test picks the oblimin
// parameter and the kind of target by comparing it, so renaming a case can change what is run.
struct PeerCase {
    const char* name;
    int method;
    bool oblique;
    // Both are stored by columns, 30 loadings and 9 entries of T. The columns of T have unit
    // length in the oblique cases too: the first quartimin column gives 0.9509 + 0.0366 + 0.0126 =
    // 1 up to rounding, while its rows do not.
    std::vector<double> loadings, rotation;
};

// The calls above the cases use A for kA, H for the full target of TargetVector(false) and W for
// the weights of the partial one, where our side marks the unweighted row 10 with NA instead. For
// equamax, m / (2p) = 3 / 20 gives the 0.15 passed to the peer.
const PeerCase kStatsmodels[] = {
    // rotate_factors(A, 'varimax', tol=1e-12)
    {"varimax", 21, false, {0.76346802691099, 0.716812359333609, 0.630178629810631, 0.273379943026562, 0.247593335988384, 0.317543493326014, 0.159639622007957, 0.103601621613399, 0.42601821226943, 0.470604185378959, 0.322164272193709, 0.40651931542792, 0.242171097577592, 0.726333615751547, 0.793541822989761, 0.672000431370614, 0.123325041468834, 0.236546226062278, -0.0401894043220212, 0.47164459497541, 0.23733258016239, 0.0795115569624907, 0.365141142612087, 0.185749523229747, -0.0197209315253926, 0.272913081555319, 0.76006981602473, 0.692685056093148, 0.658553942054104, 0.445626611339906},
     {0.975879597770012, -0.142891235971259, -0.165048796841556, 0.140723713742879, 0.989737903060402, -0.0248136985556523, 0.166900710144239, 0.000988902525338745, 0.985973212123506}},
    // rotate_factors(A, 'quartimax', tol=1e-12)
    {"quartimax", 16, false, {0.789226809449968, 0.791073270740163, 0.662992687922713, 0.735302662566001, 0.731099944006486, 0.741277460504413, 0.324528027833938, 0.35580047278226, 0.372085035416655, 0.731612973331614, -0.317757288460655, -0.242235983925078, -0.261659100066299, 0.308365262385311, 0.352365053336957, 0.247973544085183, 0.0411930073758527, 0.151949005622072, -0.273971897696335, 0.0178147051988892, 0.138388398630649, -0.0304106628061623, 0.284737091214879, 0.0322623523226038, -0.180919156145933, 0.126161991035184, 0.715111666310617, 0.629934538867638, 0.635052852675788, 0.326994026752098},
     {0.792509014845219, 0.608798747835957, 0.0359659008288558, -0.60248348069419, 0.772415546832616, 0.200967356806733, 0.094568054223793, -0.180937303076623, 0.978937472709919}},
    // rotate_factors(A, 'CF', 0.15, 'orthogonal', tol=1e-12): equamax is kappa = m/(2p); statsmodels'
    // own 'equamax' passes orthomax gamma 1/p
    {"equamax", 4, false, {0.76292844170792, 0.718144511889799, 0.628072424238366, 0.275417990699195, 0.25184680812119, 0.318506894523936, 0.153356832385184, 0.0985176747464664, 0.419801402980643, 0.468957114710947, 0.317259410753299, 0.402478202904807, 0.237454400938396, 0.724166200786122, 0.792318521940522, 0.669260712473355, 0.11949140968291, 0.233267100140067, -0.0450002781580219, 0.467432798730795, 0.245533417525181, 0.0876342183686187, 0.371806989426409, 0.191123635477699, -0.0143019239669373, 0.278466258064377, 0.761973414872706, 0.694536340125406, 0.66222485382322, 0.451758567414809},
     {0.975034030740627, -0.137794058478726, -0.174130515262683, 0.134999127728155, 0.99045417758912, -0.0278524255478457, 0.176306195042384, 0.00364959507650285, 0.984328606739362}},
    // rotate_factors(A, 'CF', 0.3, 'oblique', tol=1e-12)
    {"cf oblique", 1, true, {0.76327492844356, 0.720781363517603, 0.602461707313828, 0.114009859537668, 0.108864101413129, 0.160529345590571, 0.00833891005227027, -0.0692328999786654, 0.373647135984276, 0.349725289579724, 0.122858581055921, 0.23949351337933, 0.0624371054156997, 0.699590170147897, 0.79561871505464, 0.621740369491639, 0.0311121208301495, 0.174609322760425, -0.211279414161269, 0.34892502648102, 0.0813359711562118, -0.0796657793928417, 0.248813745933131, 0.121029474414022, -0.0949904345704256, 0.206195158107851, 0.775599308808912, 0.712614815352387, 0.613964796264987, 0.363264882069137},
     {0.992922941574896, 0.11458997724138, 0.0311956601160328, 0.347290755300243, 0.937738653254072, 0.00594554255100182, 0.362191082133219, 0.0900844100893392, 0.92774049123773}},
    // rotate_factors(A, 'oblimin', 0, 'oblique', tol=1e-12)
    {"quartimin", 10, true, {0.82517806546976, 0.772115021013248, 0.651680233626521, 0.0726727127435016, 0.062598277557063, 0.128212319691407, -0.00213157869543504, -0.0966523199779508, 0.416937199914488, 0.353119283212152, 0.0562022353329688, 0.179238525599321, 0.0106187209034452, 0.715153730587864, 0.812723746883963, 0.63107518324488, 0.0399545754001234, 0.195194702578968, -0.247296005327529, 0.332412480691595, 0.00812974395797237, -0.147283819823718, 0.191041469831532, 0.121431038632423, -0.093194103079422, 0.201003650509281, 0.777663713910106, 0.724469823569018, 0.575511226779249, 0.335451168572988},
     {0.975127904718623, 0.191192915153479, 0.112119751311639, 0.39774265733017, 0.917496611731068, -0.000863714041291997, 0.368008584888095, 0.0819754786697708, 0.926201761143609}},
    // rotate_factors(A, 'oblimin', 0.5, 'oblique', tol=1e-12)
    {"biquartimin", 10, true, {1.13816814441306, 1.06162330900591, 0.859969106968846, -0.193206292993779, -0.183509662897949, -0.106381507125468, -0.233506722906542, -0.408544336536102, 0.517359119653826, 0.282040368273273, -0.170343942932823, 0.0400063506311226, -0.210600724105049, 0.944994382425569, 1.11685069587272, 0.799745842771061, -0.0685806425133338, 0.182221696269355, -0.557559633424627, 0.299235237917744, -0.183940102087318, -0.392083164170212, 0.0970194115394686, 0.0178232353158161, -0.271487510412059, 0.12162110573363, 0.990085908522927, 0.916728026384739, 0.686015161077779, 0.294248884605971},
     {0.909157046914798, 0.3400082678046, 0.240474202087625, 0.598621180634213, 0.784654004003341, 0.161154510013297, 0.558888984338711, 0.235541471819656, 0.79508698784339}},
    // rotate_factors(A, 'target', H, 'orthogonal', tol=1e-12)
    {"target orthogonal", 20, false, {0.770751943623488, 0.729823482674868, 0.632534538201755, 0.296721327251239, 0.276801030564574, 0.337423094430825, 0.151518700138576, 0.100784703181472, 0.413360575322819, 0.48017413569922, 0.30221584768541, 0.382838342351852, 0.231431921009831, 0.721838542933055, 0.782978000914097, 0.668912534263385, 0.143003078611545, 0.25583963420965, -0.0333406367900347, 0.469092852759813, 0.240014630404907, 0.0786923615201159, 0.368020819953969, 0.166449908052087, -0.0415528526452167, 0.256128242976174, 0.758282403208684, 0.686213177643868, 0.666949350930956, 0.438046452896457},
     {0.97750170137936, -0.106518670735628, -0.182055476668985, 0.11096143798559, 0.993720894275639, 0.0143646635948667, 0.179382226211592, -0.0342426205880669, 0.983183329727795}},
    // rotate_factors(A, 'target', H, 'oblique', tol=1e-12)
    {"target oblique", 20, true, {0.895125824242521, 0.8594426093081, 0.669525015521522, -0.0163452958304998, 0.0104794315637086, 0.0349851565062393, -0.177447752437361, -0.284086859586371, 0.353072136280956, 0.28016207556947, -0.0212463901857939, 0.130944295184067, -0.0632321705862687, 0.800813044965401, 0.922191947491258, 0.695989283510058, 0.0118087719435459, 0.200445843373995, -0.349250497310888, 0.327250131855687, -0.0276104584005594, -0.224898608901218, 0.195881624937744, 0.017522100936971, -0.244952092501304, 0.121110853794, 0.886567440592201, 0.802684488820377, 0.68840071547296, 0.317931694411113},
     {0.955418582818569, 0.259536605317247, 0.140769606468714, 0.507553094338398, 0.851077822108105, 0.134374094018312, 0.522851708955302, 0.153405141170577, 0.838506382268469}},
    // rotate_factors(A, 'partial_target', H, W, tol=1e-12) with W zero in row 10
    {"partial target", 20, false, {0.772171036690721, 0.730675041434273, 0.634396247966187, 0.298413604192622, 0.277702239766109, 0.339419513111209, 0.154905935173553, 0.104024560901801, 0.416117837926311, 0.482659544890834, 0.301848589537309, 0.382053121080959, 0.2316336481822, 0.721911728866594, 0.782466836781469, 0.669193152535413, 0.14502172715026, 0.257716267617753, -0.0319536798158585, 0.469711078907818, 0.23587988275882, 0.0744942715738675, 0.364674174567147, 0.163072917915925, -0.0450234979326188, 0.252734878319286, 0.757213873289682, 0.685026434624506, 0.665300614238224, 0.434639236697547},
     {0.978400039702044, -0.105292561153798, -0.177895584196779, 0.110129446280587, 0.993763017301526, 0.0175091549110153, 0.174942468751789, -0.0367225000434395, 0.983893587039568}},
};

// Runs each case from the identity with a tolerance far below the one used for the comparison, so
// that what is left between the two programs is the rounding of their stopping points and not an
// early stop.
TEST(FactorRotationTest, AgreesWithStatsmodels) {
    for (const PeerCase& c : kStatsmodels) {
        RealMatrix a = Loadings(), l, t = Square(3);
        l.Allocate(10, 3);
        RealVector params;
        // The parameter must repeat the value in the peer's call: 0.5 for biquartimin, 0 for
        // quartimin, 0.3 for the oblique Crawford-Ferguson case. Varimax, quartimax and equamax
        // fall through all three tests and pass an empty vector.
        if (c.method == kRotOblimin) params = Vector({std::string(c.name) == "biquartimin" ? 0.5 : 0.0});
        if (c.method == kRotCrawfordFerguson) params = Vector({0.3});
        if (c.method == kRotTarget) params = TargetVector(std::string(c.name) == "partial target");
        // The outputs start at values that no finished run reports, and the rotation fills them
        // through the pointers in out, so both variables have to outlive the call.
        int iterations = -1;
        double measure = NA;
        RotationOutputs out;
        out.iterations = &iterations;
        out.measure = &measure;
        RotateLoadings(l, t, a, kRowWeightNone, c.oblique, c.method, params, true, 1e-12, 10000, out);
        // An error ends the whole test here, because l and t would hold nothing worth comparing
        // and a pending error would carry over into the next case.
        ASSERT_FALSE(ErrorPending()) << c.name;
        // The step rule compares criterion values, so it stops where their
        // changes fall under the rounding of f: about 1e-8 relative.
        EXPECT_LT(measure, 1e-6) << c.name;
        ExpectSameSolution(l, t, c.loadings, c.rotation, 1e-7, c.name);
        // A is restored.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(a(i, j), kA[i][j]);
    }
}

// The three R results cover an orthogonal rotation, the same rotation with weighted rows and a
// two-stage oblique one. Each expected set again holds 30 loadings and 9 rotation entries by
// columns.
TEST(FactorRotationTest, VarimaxAndPromaxAgreeWithR) {
    struct {
        const char* name;
        int method, weighting;
        std::vector<double> loadings, rotation;
    } cases[] = {
        // Rscript: v <- varimax(A, normalize=FALSE, eps=1e-12); v$loadings; v$rotmat
        {"varimax", kRotVarimax, kRowWeightNone,
         {0.763468035113665, 0.71681235871585, 0.630178645288038, 0.273379944101108, 0.247593326059807, 0.317543499359329, 0.159639658517665, 0.103601653486765, 0.4260182455604, 0.470604202282925, 0.322164306128579, 0.406519331993849, 0.242171143649971, 0.726333638656828, 0.793541823676095, 0.672000464076021, 0.123325124384729, 0.23654630115503, -0.04018932923737, 0.471644647838572, 0.237332507710955, 0.0795114778349211, 0.365141085344004, 0.185749432082058, -0.0197210285598745, 0.272912994004031, 0.760069794902978, 0.69268502568244, 0.658553925100358, 0.445626537538869},
         {0.975879604505986, -0.142891247078792, -0.165048747397572, 0.140723742555516, 0.98973790155519, -0.0248135951908957, 0.166900646464921, 0.000988804023376763, 0.985973223001616}},
        // Rscript: v <- varimax(A, normalize=TRUE, eps=1e-12)
        {"varimax kaiser", kRotVarimax, kRowWeightKaiser,
         {0.751823576379653, 0.704335472833816, 0.619610986088166, 0.251111081727424, 0.225420412782891, 0.295943477031009, 0.148826259792872, 0.0902836726152441, 0.420646237275461, 0.452900127121991, 0.34104116894921, 0.425598076618117, 0.256108303380616, 0.731840024637218, 0.800306701337177, 0.677912897702063, 0.120302421617134, 0.232566493251328, -0.0347028693130455, 0.480234401238974, 0.247895605208047, 0.0904312937368706, 0.373618472319494, 0.195328960916397, -0.0097376226871865, 0.282403189663271, 0.76274377857123, 0.695889132459966, 0.662308428096335, 0.454704733557425},
         {0.969905014613423, -0.17059304023028, -0.173730473011288, 0.166305419844673, 0.985300589078483, -0.0390545322834946, 0.177839168795918, 0.00898686745118737, 0.984018529426856}},
        // Rscript: L <- varimax(A, normalize=FALSE, eps=1e-12)$loadings; P <- L/sqrt(rowSums(L^2));
        //   P <- P^3; P <- sweep(P, 2, apply(abs(P), 2, max), "/"); Tls <- solve(crossprod(A), crossprod(A, P));
        //   Tm <- t(solve(Tls)); d <- sqrt(colSums(Tm^2)); Tm <- sweep(Tm, 2, d, "/"); sweep(A %*% Tls, 2, d, "*"); Tm
        {"promax", kRotPromax, kRowWeightNone,
         {0.807835289687652, 0.76286022853624, 0.629596981789468, 0.0651882347012429, 0.0650327707387572, 0.116018082099849, -0.0375329471682289, -0.127791305672306, 0.382327613707448, 0.330378526607469, 0.0861179667246809, 0.213197083254062, 0.0293813175413929, 0.728658906843409, 0.832647048309934, 0.643103744090136, 0.0228903835468508, 0.178999184386945, -0.250516685880011, 0.34355122407168, 0.00521970704833617, -0.162809837934564, 0.1964001848687, 0.0786696531338191, -0.148646427413881, 0.166086677488102, 0.798094375109034, 0.733196576488621, 0.608845786628451, 0.324027582284359},
         {0.98033631752441, 0.162559559192167, 0.111870882082545, 0.416979674533514, 0.907133949308716, 0.0568854026749972, 0.410039334617185, 0.106925569181146, 0.905778486563897}},
    };
    // Kaiser weights alter which T is found, not how L follows from it: the rows are scaled back
    // afterwards. The first expected loading of the Kaiser case is still row 1 of A times column 1
    // of T, 0.83 * 0.9699 - 0.21 * 0.1706 - 0.10 * 0.1737, about 0.7518.
    for (const auto& c : cases) {
        RealMatrix a = Loadings(), l, t = Square(3);
        l.Allocate(10, 3);
        // The 3 is the power of P^3 in the R script. Varimax takes no parameter here.
        const RealVector params = c.method == kRotPromax ? Vector({3.0, 1.0}) : RealVector();
        // The oblique argument is false in every case, promax included, although promax ends in an
        // oblique T: the first two columns of its expected rotation have an inner product of about
        // 0.56.
        RotateLoadings(l, t, a, c.weighting, false, c.method, params, true, 1e-12, 10000, RotationOutputs());
        ASSERT_FALSE(ErrorPending()) << c.name;
        // R's varimax stops on the relative change of its criterion, about
        // 1e-7 short of the optimum (statsmodels' solution above is closer).
        ExpectSameSolution(l, t, c.loadings, c.rotation, 2e-7, c.name);
    }
}

// The criterion values at L = A, each written out in R (peer.R):
//   S <- A^2; p <- 10; m <- 3; s <- sum(S); r <- rowSums(S); cc <- colSums(S)
//   xlx <- function(x) ifelse(x > 0, x*log(x), 0)
struct CriterionCase {
    // A criterion with its value at the unrotated loadings. Two tests share the table: one checks
    // value and gradient at that fixed point, the other minimizes the same criterion and needs the
    // oblique flag.
    const char* name;
    int method;
    // Left empty for a criterion without parameters; otherwise in the order the criterion reads
    // them.
    std::vector<double> params;
    double value;
    // Chooses the kind of rotation for the stationary point test. The value test ignores it, since
    // evaluating a criterion at given loadings involves no T.
    bool oblique;
};

// S holds the squared loadings, with s = 6.3968 as their sum. For simplimax k = floor(9 * 3 *
// 0.75) = floor(20.25) = 20, so the 20 smallest of the 30 squares count. The four gcf parameters
// weight s^2, the squared row sums, the squared column sums and the squared entries, in that
// order.
const CriterionCase kCriteria[] = {
    // -0.5*sum(xlx(S))
    {"entropy", kRotEntropy, {}, 3.3496972063829289, false},
    // P1 <- sweep(S, 2, cc, "/"); e <- cc/s; log(-sum(xlx(P1)) / -sum(xlx(e)))
    {"entratio", kRotEntropyRatio, {}, 1.6280607106740215, false},
    // E <- S/s; -sum(xlx(E)) - log(m) + sum(xlx(r/s)) + sum(xlx(cc/s))
    {"infomax", kRotInfomax, {}, -1.5476631123293987, true},
    // 2*log(sum(S)) - log(sum(S^2))
    {"oblimax", kRotOblimax, {}, 2.7236318844820229, true},
    // M <- crossprod(S); sum(log(diag(M))) - log(det(M))
    {"pattern", kRotPattern, {}, 0.24489797449754158, true},
    // k <- floor((p-1)*m*0.75); t <- sort(S)[k]; 0.5*sum(S[S <= t])
    {"simplimax", kRotSimplimax, {0.75}, 0.77560000000000007, true},
    // sum(exp(rowMeans(log(S + 0.01))))
    {"geomin", kRotGeomin, {0.01}, 1.2355629720693315, true},
    // LL <- A %*% t(A); LL2 <- LL^2; -sum(S * (LL2 %*% S))
    {"tandemi", kRotTandemI, {}, -4.6715250464346818, false},
    // sum(S * ((1 - LL2) %*% S))
    {"tandemii", kRotTandemII, {}, 10.272153573565319, false},
    // 0.1*s^2 + 0.2*sum(r^2) + 0.3*sum(cc^2) - 0.4*sum(S^2)
    {"gcf", kRotGeneralizedCF, {0.1, 0.2, 0.3, -0.4}, 8.3246529139999996, true},
    // (1-1/p)*sum(r^2) + (1/p)*sum(cc^2) - sum(S^2)
    {"varimax", kRotVarimax, {}, 2.5163754540000007, false},
    // -0.5*s^2 + p*sum(r^2) + 0.5*sum(cc^2) - p*sum(S^2)
    {"oblimin", kRotOblimin, {0.5}, 1.3521321900000061, true},
};

// An empty list gives a vector that was never allocated, the same thing the other tests pass as
// RealVector() for a criterion without parameters.
RealVector Params(const std::vector<double>& values) {
    RealVector v;
    if (values.empty()) return v;
    v.Allocate(static_cast<int64_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) v[static_cast<int>(k)] = values[k];
    return v;
}

// No rotation takes place here. The value is checked against R first, then every entry of the
// analytic gradient against the change of the value itself, so a gradient that belongs to a
// different formula can't pass.
TEST(FactorRotationTest, CriteriaValuesAndGradients) {
    for (const CriterionCase& c : kCriteria) {
        const RealMatrix a = Loadings();
        const RealVector params = Params(c.params);
        RealMatrix g;
        g.Allocate(10, 3);
        double f = NA;
        EvaluateRotationCriterion(&f, g, a, c.method, params);
        ASSERT_FALSE(ErrorPending()) << c.name;
        // The tolerance is relative above 1 and absolute below: tandemii with its 10.27 may differ
        // by about 1e-11, pattern with 0.245 by 1e-12.
        EXPECT_NEAR(f, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.name;
        // Simplimax is piecewise: its gradient is that of the selected
        // loadings, so central differences hold away from the threshold.
        RealMatrix shifted = a.Clone(), scratch;
        // The shifted evaluations write their gradients here, so that g keeps the gradient at the
        // unshifted loadings for the comparison.
        scratch.Allocate(10, 3);
        // The error of a central difference shrinks with h^2, about 1e-12 here, while the rounding
        // of f is divided by 2h and comes to roughly 1e-10. Both stay well under the 1e-7 allowed;
        // a much smaller h would let the rounding take over.
        const double h = 1e-6;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 10; ++i) {
                double up = NA, down = NA;
                // Both shifts start from a and not from the shifted entry, so no rounding builds
                // up between them.
                shifted(i, j) = a(i, j) + h;
                EvaluateRotationCriterion(&up, scratch, shifted, c.method, params);
                shifted(i, j) = a(i, j) - h;
                EvaluateRotationCriterion(&down, scratch, shifted, c.method, params);
                // The entry is put back exactly, because the next difference must vary one loading
                // alone.
                shifted(i, j) = a(i, j);
                EXPECT_NEAR(g(i, j), (up - down) / (2 * h), 1e-7 * std::max(1.0, std::fabs(g(i, j))))
                    << c.name << " " << i << "," << j;
            }
    }
}

// The projected gradient at our solution, computed afresh from L and T.
double ProjectedGradientNorm(const RealMatrix& l, const RealMatrix& t, const RealMatrix& a, int method,
                             const RealVector& params, bool oblique) {
    // Measures how far a solution is from stationary without relying on the measure the rotation
    // reports. The gradient with respect to the loadings is carried over to T, the part that would
    // break the constraint on T is removed, and the length of the rest is returned. It is near
    // zero where no permitted small change of T alters the criterion to first order.
    const int p = l.rows, m = l.columns;
    RealMatrix gq;
    gq.Allocate(p, m);
    double f = NA;
    EvaluateRotationCriterion(&f, gq, l, method, params);
    // These m x m matrices are stored by columns, with element (r, c) at r + c * m.
    std::vector<double> g(static_cast<size_t>(m * m)), gp(g.size());
    if (!oblique) {
        // G = A'Gq, Gp = G - T sym(T'G)
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                // L = A T makes the gradient with respect to T equal to A'Gq, so this branch needs
                // the original A and not the rotated loadings.
                double sum = 0;
                for (int i = 0; i < p; ++i) sum += a(i, r) * gq(i, c);
                g[r + c * m] = sum;
            }
        // T'G has to be complete before the next loop, which reads each element together with its
        // mirror image.
        std::vector<double> tg(g.size());
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                double sum = 0;
                for (int k = 0; k < m; ++k) sum += t(k, r) * g[k + c * m];
                tg[r + c * m] = sum;
            }
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                double sum = 0;
                // The symmetric part of T'G belongs to changes that would take T off the
                // orthogonal matrices. Multiplying it by T and subtracting it leaves the
                // directions that are true rotations.
                for (int k = 0; k < m; ++k) sum += t(r, k) * 0.5 * (tg[k + c * m] + tg[c + k * m]);
                gp[r + c * m] = g[r + c * m] - sum;
            }
    } else {
        // G = -(T^-1)' Gq' L, Gp = G - T diag(T'G); T^-1 by Gauss-Jordan.
        std::vector<double> inv(static_cast<size_t>(m * m)), work(static_cast<size_t>(m * m));
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                work[r + c * m] = t(r, c);
                inv[r + c * m] = r == c;
            }
        // Row operations that turn work into the identity turn inv, which starts as the identity,
        // into T^-1.
        for (int c = 0; c < m; ++c) {
            int pivot = c;
            // The row with the largest remaining entry in column c becomes the pivot row. An
            // oblique T may have a zero on its diagonal and still be invertible, and dividing by
            // that zero would spoil the inverse.
            for (int r = c; r < m; ++r)
                if (std::fabs(work[r + c * m]) > std::fabs(work[pivot + c * m])) pivot = r;
            for (int k = 0; k < m; ++k) {
                std::swap(work[c + k * m], work[pivot + k * m]);
                std::swap(inv[c + k * m], inv[pivot + k * m]);
            }
            // The pivot is saved first, since the loop overwrites it with 1 at k = c and the later
            // columns still need the old value.
            const double d = work[c + c * m];
            for (int k = 0; k < m; ++k) {
                work[c + k * m] /= d;
                inv[c + k * m] /= d;
            }
            for (int r = 0; r < m; ++r)
                if (r != c) {
                    // Saved for the same reason: at k = c the entry becomes 0, and the rest of the
                    // row has to be reduced with its former value.
                    const double x = work[r + c * m];
                    for (int k = 0; k < m; ++k) {
                        work[r + k * m] -= x * work[c + k * m];
                        inv[r + k * m] -= x * inv[c + k * m];
                    }
                }
        }
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                double sum = 0;
                for (int k = 0; k < m; ++k) {
                    // gl is element (k, c) of Gq'L. Reading inv at k + r * m uses T^-1 transposed,
                    // as the formula asks.
                    double gl = 0;
                    for (int i = 0; i < p; ++i) gl += gq(i, k) * l(i, c);
                    sum += inv[k + r * m] * gl;
                }
                g[r + c * m] = -sum;
            }
        // The columns of an oblique T are only bound to unit length, so just the part of each
        // gradient column along its own column of T is taken out. With t = (0.6, 0.8) and g = (1,
        // 0) the dot product is 0.6 and (0.64, -0.48) remains, which is perpendicular to t.
        for (int c = 0; c < m; ++c) {
            double dot = 0;
            for (int k = 0; k < m; ++k) dot += t(k, c) * g[k + c * m];
            for (int r = 0; r < m; ++r) gp[r + c * m] = g[r + c * m] - t(r, c) * dot;
        }
    }
    // The square root of the sum of squares over all m * m entries, so one direction that is not
    // stationary is enough to raise the result.
    double sum = 0;
    for (double x : gp) sum += x * x;
    return std::sqrt(sum);
}

// With no reference solution to compare with, the test asks for the property every smooth minimum
// has, a vanishing projected gradient. This shows a stationary point, not that it is the lowest
// one.
TEST(FactorRotationTest, CriteriaWithoutPeerReachAStationaryPoint) {
    for (const CriterionCase& c : kCriteria) {
        // Varimax and oblimin have reference solutions in the tests above. Simplimax is only
        // piecewise smooth: which loadings it counts changes as they move, and its gradient jumps
        // there.
        if (c.method == kRotVarimax || c.method == kRotOblimin || c.method == kRotSimplimax) continue;
        RealMatrix a = Loadings(), l, t = Square(3);
        l.Allocate(10, 3);
        const RealVector params = Params(c.params);
        double f = NA, measure = NA;
        int iterations = -1;
        RotationOutputs out;
        out.iterations = &iterations;
        out.measure = &measure;
        RotateLoadings(l, t, a, kRowWeightNone, c.oblique, c.method, params, true, 1e-10, 20000, out);
        ASSERT_FALSE(ErrorPending()) << c.name;
        // Here a only serves as room for the gradient, which overwrites the loadings in it; f is
        // wanted for the scale of the tolerance below.
        EvaluateRotationCriterion(&f, a, l, c.method, params);
        // The loadings must be restored before the projected gradient is computed, since its
        // orthogonal branch multiplies by A, and before the sums of squares are compared.
        a = Loadings();
        EXPECT_LT(ProjectedGradientNorm(l, t, a, c.method, params, c.oblique), 1e-6 * std::max(1.0, std::fabs(f)))
            << c.name << " after " << iterations;
        // The loadings are the rotation of A: L = A T or A (T^-1)'.
        double sumF = 0, sumA = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 3; ++j) {
                sumF += l(i, j) * l(i, j);
                sumA += a(i, j) * a(i, j);
            }
        // An orthogonal T preserves the total of the squared loadings, 6.3968 for kA. An oblique
        // rotation does not, so nothing is asserted for it.
        if (!c.oblique) {
            EXPECT_NEAR(sumF, sumA, 1e-12) << c.name;
        }
    }
}

TEST(FactorRotationTest, PerfectSimpleStructureConvergesWithoutDividingByZero) {
    // Quartimax is 0 at perfect simple structure; started 30 degrees away
    // it must come back with a finite measure, not a 0/0.
    RealMatrix a;
    a.Allocate(4, 2);
    // Each variable loads on one factor alone, so the products of squared loadings within a row
    // are all zero and these rows are already the solution.
    const double rows[4][2] = {{0.9, 0}, {0.8, 0}, {0, 0.7}, {0, 0.6}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) a(i, j) = rows[i][j];
    // The first pass starts from the identity although t holds the turned matrix, the second one
    // starts from t itself.
    for (bool fromIdentity : {true, false}) {
        RealMatrix l, t = Square(2);
        l.Allocate(4, 2);
        const double angle = std::acos(-1.0) / 6;
        // The columns are (0.866, 0.5) and (-0.5, 0.866), so the first variable starts with
        // loadings 0.779 and -0.45 instead of 0.9 and 0.
        t(0, 0) = std::cos(angle), t(1, 0) = std::sin(angle), t(0, 1) = -std::sin(angle), t(1, 1) = std::cos(angle);
        double measure = NA;
        int iterations = -1;
        RotationOutputs out;
        out.iterations = &iterations;
        out.measure = &measure;
        const double f = RotateOrthogonal(l, t, a, kRotQuartimax, RealVector(), fromIdentity, 1e-10, 500, out);
        EXPECT_FALSE(IsMissing(f));
        EXPECT_FALSE(IsMissing(measure));
        // Ending at the limit would mean that the stopping rule was never met, even if the
        // loadings happened to look right.
        EXPECT_LT(iterations, 500);
        EXPECT_NEAR(f, 0, 1e-12);
        // The identity is already optimal, so the run must recognize it before taking a step.
        if (fromIdentity) {
            EXPECT_EQ(iterations, 0);
        }
        // Signs are ignored but the column order is not: the start lies 30 degrees from this
        // solution and 60 degrees from the one with the factors exchanged.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 2; ++j) EXPECT_NEAR(std::fabs(l(i, j)), rows[i][j], 1e-6) << fromIdentity;
    }
}

TEST(FactorRotationTest, EdgeCases) {
    // A target of NA only: f = 0, zero gradient, the start comes back.
    {
        RealMatrix a = Loadings(), l, t = Square(3);
        l.Allocate(10, 3);
        RealVector target;
        target.Allocate(30);
        // NA excludes an entry from the target, so no loading is left to contribute to the
        // criterion or its gradient.
        target.Fill(NA);
        int iterations = -1;
        RotationOutputs out;
        out.iterations = &iterations;
        const double f = RotateLoadings(l, t, a, kRowWeightNone, false, kRotTarget, target, true, 1e-10, 100, out);
        EXPECT_EQ(f, 0);
        EXPECT_FALSE(ErrorPending());
        // The comparison is exact, because a zero gradient gives no reason to touch the start.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(t(i, j), i == j ? 1.0 : 0.0);
    }
    // Pattern simplicity with a zero factor: error 15 and NA.
    {
        RealMatrix a = Loadings(), g;
        // The squares of a zero column make a zero row and column in crossprod(S), so its
        // determinant and one of its diagonal elements are 0 and neither logarithm exists.
        for (int i = 0; i < 10; ++i) a(i, 2) = 0;
        g.Allocate(10, 3);
        double f = 0;
        EvaluateRotationCriterion(&f, g, a, kRotPattern, RealVector());
        EXPECT_EQ(ErrorCode(), kErrorNearSingular);
        EXPECT_STREQ(CurrentError().detail.c_str(), "in Bentler simplicity evaluation procedure");
        EXPECT_TRUE(IsMissing(f) && IsMissing(g(0, 0)));
        // The error has to be cleared here, or the check after the rotation below would be met by
        // this one.
        ClearError();
        // A start whose criterion fails leaves the error for the caller.
        RealMatrix l, t = Square(3);
        l.Allocate(10, 3);
        // The criterion already fails at the identity, before any step could lead away from the
        // zero factor.
        RotateLoadings(l, t, a, kRowWeightNone, true, kRotPattern, RealVector(), true, 1e-8, 50, RotationOutputs());
        EXPECT_EQ(ErrorCode(), kErrorNearSingular);
        ClearError();
    }
    // Simplimax with fraction 1 on 5 x 2 loadings takes floor(4 * 2) = 8 of
    // the 10 squared loadings: all but the two largest.
    {
        RealMatrix a, g;
        a.Allocate(5, 2);
        g.Allocate(5, 2);
        // Column 1 gets 0.1 to 0.5 and column 2 gets 0.6 to 1.0, so the two largest loadings are
        // the last two entries of column 2.
        for (int k = 0; k < 10; ++k) a(k % 5, k / 5) = 0.1 * (k + 1);
        double f = NA;
        EvaluateRotationCriterion(&f, g, a, kRotSimplimax, Vector({1.0}));
        double expected = 0;
        // The eight selected squares are 0.01 to 0.64 and add up to 2.04, which makes f 1.02.
        for (int k = 0; k < 8; ++k) expected += 0.01 * (k + 1) * (k + 1);
        EXPECT_NEAR(f, 0.5 * expected, 1e-14);
        // The two loadings left out have no influence on f and get a zero gradient. A selected one
        // contributes half its square, whose derivative is the loading itself, 0.8 at (2, 1).
        EXPECT_EQ(g(3, 1), 0.0);
        EXPECT_EQ(g(4, 1), 0.0);
        EXPECT_EQ(g(2, 1), a(2, 1));
    }
    // Kaiser weights leave a zero row unscaled.
    {
        RealMatrix a = Loadings();
        // A zero row has length 0, and its reciprocal would be no usable weight; the expected 1
        // leaves the row as it is.
        for (int j = 0; j < 3; ++j) a(4, j) = 0;
        RealVector w;
        w.Allocate(10);
        ComputeRowWeights(w, kRowWeightKaiser, a);
        EXPECT_EQ(w[4], 1.0);
        // The other rows get the reciprocal of their length: 1 / sqrt(0.743), about 1.16, for the
        // first variable.
        EXPECT_NEAR(w[0], 1 / std::sqrt(0.83 * 0.83 + 0.21 * 0.21 + 0.01), 1e-15);
    }
    // Harris-Kaiser with power 1 is the orthomax solution itself.
    {
        RealMatrix a = Loadings(), l, t = Square(3), l2, t2 = Square(3);
        l.Allocate(10, 3);
        l2.Allocate(10, 3);
        RotateLoadings(l, t, a, kRowWeightNone, true, kRotHarrisKaiser, Vector({1.0, 1.0}), true, 1e-12, 5000,
                       RotationOutputs());
        RotateLoadings(l2, t2, a, kRowWeightNone, false, kRotVarimax, RealVector(), true, 1e-12, 5000,
                       RotationOutputs());
        // Entries are compared in place, without matching columns or signs, so the two calls must
        // agree on the order and the direction of the factors as well.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(l(i, j), l2(i, j), 1e-9);
    }
    // Every method but the target leaves column sums non-negative.
    {
        RealMatrix a = Loadings(), l, t = Square(3);
        // With its signs reversed the first column sums to -5.18, so the rotation has negative
        // loadings to deal with before the sums can come out as required.
        for (int i = 0; i < 10; ++i) a(i, 0) = -a(i, 0);
        l.Allocate(10, 3);
        RotateLoadings(l, t, a, kRowWeightNone, true, kRotGeomin, Vector({0.01}), true, 1e-8, 5000,
                       RotationOutputs());
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int i = 0; i < 10; ++i) sum += l(i, j);
            EXPECT_GE(sum, 0);
        }
    }
}

}  // namespace
