// Reading urctab.bin and evaluating MacKinnon's response surfaces.
#include "stats/unit_root/urc_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "numerics/special/normal_family.h"
#include "platform/folders.h"

namespace {

// Loads a fixed-size binary table of 96 response surfaces and turns a test statistic into a
// p-value, or a probability into a quantile. MacKinnonValue and UrcValue take the table from
// SharedUrcTable, which keeps the last one loaded together with its path, and pass it to
// UrcValueOf. That picks a block, evaluates its 221 rows at the sample size and hands the
// resulting critical values to MacKinnonLocalValue, which fits a small polynomial around the
// nearest row through LocalGls. A pending error stops both SharedUrcTable and UrcValueOf before
// they do any work.
constexpr int kBlocks = 96;
// The bytes of one column of 221 doubles, 1768. Load measures the file in these units.
constexpr long kRowUnit = kUrcRows * 8;

// Each byte is widened to unsigned before its shift, because a byte of 128 or more shifted by 24
// would overflow a signed int.
uint32_t LittleU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

double LittleDouble(const unsigned char* p) {
    uint64_t bits = 0;
    // Runs from the last byte to the first, so p[0] ends in the lowest eight bits whatever the
    // byte order of the machine.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void FileError(const std::string& path) { SetErrorWithChars(kErrorFileOpen, "", path.c_str()); }

int CoefficientCount(int model) { return model == 2 || model == 4 ? 3 : 4; }

// The critical value of one row of a surface at sample size T.
double SurfaceValue(const UrcBlock& block, int row, int T) {
    const double* b = block.coefficients[row];
    // At T = 0 the terms in 1/T vanish and the constant is the asymptotic critical value;
    // returning here also avoids the division by zero below.
    if (T == 0) return b[0];
    const int model = block.Model();
    // Models 4 and 5 are written in the degrees of freedom T less the
    // regressors, models 2 and 3 in T.
    const double base = model >= 4 ? static_cast<double>(T - block.header[1]) : static_cast<double>(T);
    const double inverse = 1.0 / base;
    // With model 2, T = 100 and coefficients -3, -5, -20 this gives -3 - 0.05 - 0.002 = -3.052.
    double value = b[0] + b[1] * inverse + b[2] * inverse * inverse;
    if (block.coefficientCount == 4) value += b[3] * inverse * inverse * inverse;
    return value;
}

// Generalised least squares of y on 1, x, x^2 (and x^3 with four columns)
// under the covariance omega (m x m, symmetric), by the Cholesky factor of
// omega. Gives the coefficients and the t-ratio of the last one.
bool LocalGls(const double* x, const double* y, const double* omega, int m, int columns, double* gamma,
              double* lastT) {
    // omega = L L'.
    std::vector<double> l(static_cast<size_t>(m) * m, 0.0);
    for (int j = 0; j < m; ++j) {
        double d = omega[j * m + j];
        for (int p = 0; p < j; ++p) d -= l[j * m + p] * l[j * m + p];
        // Written as a negation so that a NaN is refused together with zero and negative pivots;
        // omega is then not positive definite and has no factor.
        if (!(d > 0)) return false;
        l[j * m + j] = std::sqrt(d);
        for (int i = j + 1; i < m; ++i) {
            double v = omega[i * m + j];
            for (int p = 0; p < j; ++p) v -= l[i * m + p] * l[j * m + p];
            l[i * m + j] = v / l[j * m + j];
        }
    }
    // Whitened data L^-1 [X y].
    const int width = columns + 1;
    // Each row holds the powers 1, x, x^2, ... and then y in its last column, so one forward
    // substitution whitens regressors and response alike.
    std::vector<double> z(static_cast<size_t>(m) * width);
    for (int i = 0; i < m; ++i) {
        double power = 1.0;
        for (int c = 0; c < columns; ++c) {
            z[i * width + c] = power;
            power *= x[i];
        }
        z[i * width + columns] = y[i];
    }
    for (int c = 0; c < width; ++c)
        for (int i = 0; i < m; ++i) {
            double v = z[i * width + c];
            // Rows above i already hold whitened values, which is why the substitution can work in
            // place but must run from the top down.
            for (int p = 0; p < i; ++p) v -= l[i * m + p] * z[p * width + c];
            z[i * width + c] = v / l[i * m + i];
        }
    // Normal equations of the whitened data, inverted by Gauss-Jordan.
    double a[4][4], inv[4][4], rhs[4];
    for (int r = 0; r < columns; ++r) {
        rhs[r] = 0;
        for (int c = 0; c < columns; ++c) {
            double s = 0;
            for (int i = 0; i < m; ++i) s += z[i * width + r] * z[i * width + c];
            a[r][c] = s;
            inv[r][c] = r == c ? 1.0 : 0.0;
        }
        for (int i = 0; i < m; ++i) rhs[r] += z[i * width + r] * z[i * width + columns];
    }
    for (int c = 0; c < columns; ++c) {
        int pivot = c;
        for (int r = c + 1; r < columns; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // Even the largest entry left in the column is zero, so the regressors are collinear and
        // there is no inverse.
        if (a[pivot][c] == 0) return false;
        for (int k = 0; k < columns; ++k) {
            std::swap(a[c][k], a[pivot][k]);
            std::swap(inv[c][k], inv[pivot][k]);
        }
        const double d = a[c][c];
        for (int k = 0; k < columns; ++k) {
            a[c][k] /= d;
            inv[c][k] /= d;
        }
        for (int r = 0; r < columns; ++r) {
            if (r == c) continue;
            // Kept in a local because the loop below overwrites a[r][c] at k = c while the later
            // columns still need the factor.
            const double f = a[r][c];
            if (f == 0) continue;
            for (int k = 0; k < columns; ++k) {
                a[r][k] -= f * a[c][k];
                inv[r][k] -= f * inv[c][k];
            }
        }
    }
    for (int r = 0; r < columns; ++r) {
        gamma[r] = 0;
        for (int c = 0; c < columns; ++c) gamma[r] += inv[r][c] * rhs[c];
    }
    double ssr = 0;
    for (int i = 0; i < m; ++i) {
        double e = z[i * width + columns];
        for (int c = 0; c < columns; ++c) e -= z[i * width + c] * gamma[c];
        ssr += e * e;
    }
    // The residual variance has m - columns degrees of freedom. The caller passes at least 5 rows
    // and at most 4 columns, so the divisor is 1 or more.
    const double se = std::sqrt(ssr / (m - columns) * inv[columns - 1][columns - 1]);
    *lastT = std::fabs(gamma[columns - 1]) / se;
    return true;
}

std::string& OverrideFolder() {
    static std::string folder;
    return folder;
}

struct TableCache {
    std::string path;
    std::unique_ptr<UrcTable> table;
};

TableCache& Cache() {
    static TableCache cache;
    return cache;
}

}  // namespace

// The blocks are emptied first and again on each failure after that, so a table that did not load
// has no block to offer. The blocks vary in width, so each one can be located only after the
// headers before it have been read.
bool UrcTable::Load(const std::string& path) {
    blocks_.clear();
    std::string bytes;
    if (!platform::ReadWholeFile(path.c_str(), &bytes) || static_cast<long>(bytes.size()) != kUrcTableFileSize) {
        FileError(path);
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < kUrcRows; ++i) {
        probabilities_[i] = LittleDouble(data + 16 * i);
        quantiles_[i] = LittleDouble(data + 16 * i + 8);
    }
    blocks_.resize(kBlocks);
    long units = 0;
    for (int index = 0; index < kBlocks; ++index) {
        // Earlier blocks take 16 bytes of header each plus their columns, and the 2 stands for the
        // leading columns of probabilities and normal quantiles. Block 0 thus starts at 2 * 1768 =
        // 3536.
        const long start = 16L * index + kRowUnit * (units + 2);
        UrcBlock& block = blocks_[static_cast<size_t>(index)];
        for (int h = 0; h < 4; ++h) block.header[h] = static_cast<int>(LittleU32(data + start + 4 * h));
        const int model = block.Model();
        // A header that does not describe a surface of this layout means
        // the rows that follow cannot be trusted either.
        if (model < 1 || model > 5 || block.MinimumSampleSize() < 0 || block.header[1] < 0) {
            blocks_.clear();
            FileError(path);
            return false;
        }
        block.coefficientCount = CoefficientCount(model);
        const int perRow = block.coefficientCount + 1;
        // The header decides how wide the rows are, so the end is checked before any row is read;
        // otherwise a wrong model number could carry the reads past the buffer.
        const long end = start + 16 + static_cast<long>(kRowUnit) * perRow;
        if (end > kUrcTableFileSize) {
            blocks_.clear();
            FileError(path);
            return false;
        }
        for (int r = 0; r < kUrcRows; ++r) {
            const unsigned char* row = data + start + 16 + 8L * perRow * r;
            for (int c = 0; c < block.coefficientCount; ++c) block.coefficients[r][c] = LittleDouble(row + 8 * c);
            block.weights[r] = LittleDouble(row + 8 * block.coefficientCount);
        }
        // Counts columns, 4 or 5 a block. The size check after the loop holds only when they add
        // up to 447, since 16 * 96 + 1768 * 449 = 795368; 33 blocks of three coefficients and 63
        // of four do so.
        units += perRow;
    }
    // The last block must end exactly at the end of the file.
    if (16L * kBlocks + kRowUnit * (units + 2) != kUrcTableFileSize) {
        blocks_.clear();
        FileError(path);
        return false;
    }
    return true;
}

const UrcBlock* UrcTable::Block(int n, int s, int c) const {
    if (n < 1 || n > 12 || s < 1 || s > 2 || c < 1 || c > 4) {
        SetErrorWithChars(kErrorInternal, "input error!", "");
        return nullptr;
    }
    // The case runs fastest, then the statistic, then the number of series: (1, 1, 1) is block 0,
    // (2, 1, 3) is 8 + 2 = 10 and (12, 2, 4) is 95.
    const size_t index = static_cast<size_t>(8 * (n - 1) + 4 * (s - 1) + (c - 1));
    // A table without blocks gives null here, and in that case no error is set.
    return index < blocks_.size() ? &blocks_[index] : nullptr;
}

// Only stores the name. The next SharedUrcTable call sees that the path differs and loads then.
void SetUrcTableFolder(const std::string& folder) { OverrideFolder() = folder; }

std::string UrcTablePath() {
    std::string folder = OverrideFolder();
    if (folder.empty()) {
        const vstring& directory = GetProgramSettings().ProgramDirectory();
        folder = directory.c_str() ? directory.c_str() : "";
    }
    // With no folder at all the bare file name is left, which the system resolves against the
    // working directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "urctab.bin";
}

// The cache is keyed by path alone, so a file rewritten under the same path is not read again. The
// table belongs to the cache: a returned pointer holds until a table from another path takes its
// place.
const UrcTable* SharedUrcTable() {
    if (ErrorPending()) return nullptr;
    TableCache& cache = Cache();
    const std::string path = UrcTablePath();
    if (cache.table && cache.path == path) return cache.table.get();
    auto table = std::make_unique<UrcTable>();
    // The cache is touched only after a successful load, so a failure leaves the earlier table in
    // place under its own path.
    if (!table->Load(path)) return nullptr;
    cache.path = path;
    cache.table = std::move(table);
    return cache.table.get();
}

double UrcValueOf(const UrcTable& table, int n, int s, int c, int mode, int T, double x) {
    if (ErrorPending()) return NA;
    const UrcBlock* block = table.Block(n, s, c);
    if (!block) return NA;
    // A negative T or a missing x yields NA quietly; of these three conditions only a wrong mode
    // raises an error.
    if ((mode != 1 && mode != 2) || T < 0 || IsMissing(x)) {
        if (mode != 1 && mode != 2) SetErrorWithChars(kErrorInternal, "input error!", "");
        return NA;
    }
    if (mode == 1 && (x < 1e-4 || x > 0.9999)) return NA;
    // The whole surface is evaluated, not just the rows of the fit, because a p-value needs all
    // critical values to find the nearest one.
    double crits[kUrcRows];
    for (int i = 0; i < kUrcRows; ++i) crits[i] = SurfaceValue(*block, i, T);
    return MacKinnonLocalValue(table.Probabilities(), table.NormalQuantiles(), crits, block->weights, mode, x);
}

double MacKinnonLocalValue(const double* probs, const double* cnorm, const double* crits, const double* weights,
                           int mode, double x) {
    if (IsMissing(x)) return NA;
    // The table row nearest to the argument: by probability for a quantile,
    // by critical value for a p-value.
    int nearest = 0;
    double best = 1000.0;
    for (int i = 0; i < kUrcRows; ++i) {
        const double diff = std::fabs(x - (mode == 1 ? probs[i] : crits[i]));
        // Strict, so of two rows equally far from the argument the earlier one stays.
        if (diff < best) {
            best = diff;
            nearest = i;
        }
    }
    constexpr int np = 9;
    constexpr int half = np / 2;
    // The rows of the local regression (0-based): the 9 around the nearest,
    // or at an end of the table those from the end to half past the nearest.
    int rows[kUrcRows];
    int m = 0;
    const int imin = nearest + 1;  // 1-based, as the table is counted
    if (imin > half && imin < kUrcRows - half) {
        // For nearest = 99, imin is 100 and the rows are 95 to 103, with the nearest in the
        // middle.
        for (int i = 0; i < np; ++i) rows[m++] = imin - half - 1 + i;
    } else if (imin < np) {
        // imin = 1 takes rows 0 to 4 and imin = 4 takes rows 0 to 7, so the fit becomes lopsided
        // but keeps the nearest row.
        const int count = std::max(imin + half, 5);
        for (int i = 0; i < count; ++i) rows[m++] = i;
    } else {
        const int count = std::max(kUrcRows + 1 - imin + half, 5);
        // Counts down from the last row: imin = 221 takes rows 220 to 216. The rows are therefore
        // in descending order here, unlike in the other two branches.
        for (int i = 1; i <= count; ++i) rows[m++] = kUrcRows - i;
    }
    std::vector<double> omega(static_cast<size_t>(m) * m), xs(static_cast<size_t>(m)), ys(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        for (int j = i; j < m; ++j) {
            // The covariance of two quantile estimates, whichever order the
            // rows were taken in.
            const int a = std::min(rows[i], rows[j]), b = std::max(rows[i], rows[j]);
            // This relies on probs ascending strictly between 0 and 1. For 0.05 and 0.10 the ratio
            // is 0.045 / 0.095 and its root, the correlation, about 0.69; on the diagonal it is 1,
            // which leaves the squared weight.
            const double top = probs[a] * (1.0 - probs[b]);
            const double bottom = probs[b] * (1.0 - probs[a]);
            omega[static_cast<size_t>(i) * m + j] = omega[static_cast<size_t>(j) * m + i] =
                weights[a] * weights[b] * std::sqrt(top / bottom);
        }
        // Quantile: the critical values on the normal quantiles; p-value:
        // the normal quantiles on the critical values.
        xs[static_cast<size_t>(i)] = mode == 1 ? cnorm[rows[i]] : crits[rows[i]];
        ys[static_cast<size_t>(i)] = mode == 1 ? crits[rows[i]] : cnorm[rows[i]];
    }
    // The probability has to move to the scale of the regressor, which in mode 1 is the normal
    // quantile.
    const double at = mode == 1 ? NormalQuantile(x) : x;
    double gamma[4], lastT = 0;
    constexpr double kCubicT = 2.0;
    int columns = 4;
    if (!LocalGls(xs.data(), ys.data(), omega.data(), m, 4, gamma, &lastT)) return NA;
    // The negated test also sends a NaN t-ratio to the quadratic fit.
    if (!(lastT > kCubicT)) {
        columns = 3;
        if (!LocalGls(xs.data(), ys.data(), omega.data(), m, 3, gamma, &lastT)) return NA;
    }
    double fit = 0, power = 1;
    // Stops at columns because after the quadratic fit gamma[3] still holds the cubic coefficient
    // of the first attempt.
    for (int c = 0; c < columns; ++c) {
        fit += gamma[c] * power;
        power *= at;
    }
    return mode == 1 ? fit : NormalCdf(fit, 0);
}

double UrcValue(int n, int s, int c, int mode, int T, double x) {
    const UrcTable* table = SharedUrcTable();
    if (!table) return NA;
    return UrcValueOf(*table, n, s, c, mode, T, x);
}

double MacKinnonValue(double value, int T, int integratedSeries, int exogenous, bool isTau, bool isPValue,
                      int* warningSampleSize) {
    if (ErrorPending()) return NA;
    const int s = isTau ? 1 : 2;
    // Shifts the terms 0 to 3 to the cases 1 to 4. A value outside that range is caught by the
    // block lookup, not here.
    const int c = exogenous + 1;
    const UrcTable* table = SharedUrcTable();
    if (!table) return NA;
    const UrcBlock* block = table->Block(integratedSeries, s, c);
    if (!block) return NA;
    // Only a warning: the value is still computed. With a smallest size of 20, T = 15 stores 20,
    // while T = 0, the asymptotic case, stores nothing. The variable is otherwise left alone, so
    // the caller must set it beforehand.
    if (T > 0 && T < block->MinimumSampleSize() && warningSampleSize) *warningSampleSize = block->MinimumSampleSize();
    return UrcValueOf(*table, integratedSeries, s, c, isPValue ? 2 : 1, T, value);
}
