// The exponential smoothing recursions, their starting values and the
// searches for the smoothing parameters.
#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "stats/filters/exponential_smoothing.h"

namespace {

constexpr double kStartMse = 1e37;

class Smoother {
public:
    Smoother(const SmoothingModel& model, const std::vector<double>& y, int ahead, SmoothingFit& fit)
        : y_(y), n_(static_cast<int>(y.size())), method_(model.method), s_(model.cycle),
          showParameters_(model.showParameters), fit_(fit) {
        fit_.fitted.assign(static_cast<size_t>(n_ + ahead), 0.0);
        fit_.seasonals.assign(static_cast<size_t>(n_ + s_ + ahead + 1), 0.0);
        fit_.mse = kStartMse;
    }

    // One pass over the observations with the current parameters: mode 0
    // grid, 1 search, 2 final. 1 when it improved the best MSE.
    int RunPass(int mode);
    bool EstimateSingleDouble(double givenAlpha);
    bool EstimateHoltWinters(const SmoothingModel& model);
    void Forecast(int ahead);

    double current[3] = {0, 0, 0};
    double L0 = 0, T0 = 0;

private:
    double& Seasonal(int t) { return fit_.seasonals[static_cast<size_t>(t)]; }
    bool SameAsBest() const {
        return current[0] == fit_.alpha && current[1] == fit_.beta && current[2] == fit_.gamma;
    }

    const std::vector<double>& y_;
    int n_, method_, s_;
    void (*showParameters_)(const double* parameters, int count);
    SmoothingFit& fit_;
};

int Smoother::RunPass(int mode) {
    if (mode != 2 && SameAsBest()) return 0;
    const double a = current[0], b = current[1];
    const double g = a >= 1 ? 0 : current[2];
    double L = L0, T = T0, S1 = 0, S2 = 0, r = 0;
    if (method_ == kSmoothDouble) {
        if (a == 1) {
            SetError(kErrorDivisionByZero);
            return 0;
        }
        r = a / (1 - a);
        S1 = L0 - ((1 - a) / a) * T0;
        S2 = L0 - 2 * ((1 - a) / a) * T0;
    }
    const bool seasonal = method_ == kSmoothMultiplicative || method_ == kSmoothAdditive;
    double sum = 0;
    int lastRenormalised = -1;
    for (int t = 0; t < n_; ++t) {
        const double yt = y_[static_cast<size_t>(t)];
        const double c = seasonal ? Seasonal(t) : 0;
        double fitted = 0;
        switch (method_) {
        case kSmoothSingle:
            fitted = L + T;
            L = a * yt + (1 - a) * L;
            break;
        case kSmoothHoltWinters: {
            fitted = L + T;
            const double level = a * yt + (1 - a) * (L + T);
            T = b * (level - L) + (1 - b) * T;
            L = level;
            break;
        }
        case kSmoothMultiplicative: {
            if (c == 0) {
                SetError(kErrorDivisionByZero);
                return 0;
            }
            fitted = (L + T) * c;
            const double level = a * yt / c + (1 - a) * (L + T);
            T = b * (level - L) + (1 - b) * T;
            L = level;
            Seasonal(t + s_) = g * yt / L + (1 - g) * c;
            break;
        }
        case kSmoothAdditive: {
            fitted = L + T + c;
            const double level = a * (yt - c) + (1 - a) * (L + T);
            T = b * (level - L) + (1 - b) * T;
            L = level;
            Seasonal(t + s_) = g * (yt - L) + (1 - g) * c;
            break;
        }
        default:
            fitted = (2 + r) * S1 - (1 + r) * S2;
            S1 = a * yt + (1 - a) * S1;
            S2 = a * S1 + (1 - a) * S2;
        }
        if (seasonal && (t + 1) % s_ == 0) {
            // The last s new factors keep a mean of 1 (multiplicative) or 0.
            double mean = 0;
            for (int k = t + 1; k <= t + s_; ++k) mean += Seasonal(k);
            mean /= s_;
            for (int k = t + 1; k <= t + s_; ++k)
                Seasonal(k) = method_ == kSmoothMultiplicative ? Seasonal(k) / mean : Seasonal(k) - mean;
            lastRenormalised = t;
        }
        if (ErrorPending()) return 0;
        fit_.fitted[static_cast<size_t>(t)] = fitted;
        sum += (yt - fitted) * (yt - fitted);
    }
    if (mode == 2 && seasonal)
        for (int t = lastRenormalised + 1; t < n_; ++t) Seasonal(t + s_) = Seasonal(t);
    const double mse = sum / n_;
    if (showParameters_) {
        const double shown[3] = {a, b, g};
        showParameters_(shown, method_ == kSmoothHoltWinters ? 2 : seasonal ? 3 : 1);
    }
    if (!(mse < fit_.mse)) return 0;
    fit_.mse = mse;
    fit_.alpha = a;
    fit_.beta = b;
    fit_.gamma = g;
    fit_.endLevel = method_ == kSmoothDouble ? S1 : L;
    fit_.endTrend = method_ == kSmoothDouble ? S2 : T;
    return 1;
}

bool Smoother::EstimateSingleDouble(double givenAlpha) {
    const int h = n_ <= 2 ? n_ : (n_ + 1) / 2;
    if (method_ == kSmoothSingle) {
        double mean = 0;
        for (int t = 0; t < h; ++t) mean += y_[static_cast<size_t>(t)];
        L0 = mean / h;
        T0 = 0;
    } else {
        // Least squares of y on t = 1 .. h; L0 the fit at t = 0.
        double st = 0, sy = 0, stt = 0, sty = 0;
        for (int t = 1; t <= h; ++t) {
            const double yt = y_[static_cast<size_t>(t - 1)];
            st += t;
            sy += yt;
            stt += static_cast<double>(t) * t;
            sty += t * yt;
        }
        const double denominator = h * stt - st * st;
        T0 = denominator != 0 ? (h * sty - st * sy) / denominator : 0;
        L0 = (sy - T0 * st) / h;
    }
    if (givenAlpha > 0) {
        current[0] = givenAlpha;
    } else {
        // A grid of tenths; then steps from the best that shrink and turn
        // back whenever they stop improving.
        fit_.alpha = fit_.beta = fit_.gamma = -1;
        for (current[0] = 0.1; current[0] <= 0.91; current[0] += 0.1) {
            RunPass(0);
            if (ErrorPending()) return false;
        }
        double d = 0.05001;
        while (std::fabs(d) >= 0.001) {
            if (PumpMessages() == kErrorUserBreak) return false;
            double a = fit_.alpha + d;
            if (!(a > 0)) a = 0.001;
            if (a >= 1) a = 0.999;
            current[0] = a;
            const bool improved = a != fit_.alpha && RunPass(1) == 1;
            if (ErrorPending()) return false;
            if (!improved) d = d < 0 ? -0.2 * d : -d;
        }
        current[0] = fit_.alpha;
    }
    RunPass(2);
    return !ErrorPending();
}

bool Smoother::EstimateHoltWinters(const SmoothingModel& model) {
    const int c = method_ == kSmoothHoltWinters ? 1 : s_;
    if (method_ == kSmoothMultiplicative)
        for (double v : y_)
            if (!(v > 0)) {
                SetError(kErrorMultiplicativeNeedsPositive);
                return false;
            }
    int len = c * (n_ / c);
    if (method_ == kSmoothHoltWinters && len > 2) len = len / 2 + 1;
    const int K = len / c;
    if (K < 1) {
        // Fewer observations than one cycle leave no starting values.
        SetError(kErrorInsufficientObservations);
        return false;
    }
    std::vector<double> m(static_cast<size_t>(K), 0.0);
    for (int k = 0; k < K; ++k) {
        for (int j = 0; j < c; ++j) m[static_cast<size_t>(k)] += y_[static_cast<size_t>(k * c + j)];
        m[static_cast<size_t>(k)] /= c;
    }
    double slope = 0;
    L0 = m[0];
    if (K >= 2) {
        slope = (m[static_cast<size_t>(K - 1)] - m[0]) / (len - c);
        L0 = m[0] - slope * (c + 1) / 2.0;
    }
    T0 = slope;
    if (method_ != kSmoothHoltWinters) {
        for (int j = 0; j < s_; ++j) {
            double sum = 0;
            for (int k = 0; k < K; ++k) {
                const double v = m[static_cast<size_t>(k)] + (j + 1 - (s_ + 1) / 2.0) * slope;
                const double yt = y_[static_cast<size_t>(k * s_ + j)];
                if (method_ == kSmoothMultiplicative) {
                    if (v == 0) {
                        SetError(kErrorDivisionByZero);
                        return false;
                    }
                    sum += yt / v;
                } else {
                    sum += yt - v;
                }
            }
            Seasonal(j) = sum / K;
        }
        double mean = 0;
        for (int j = 0; j < s_; ++j) mean += Seasonal(j);
        mean /= s_;
        for (int j = 0; j < s_; ++j) Seasonal(j) = method_ == kSmoothMultiplicative ? Seasonal(j) / mean : Seasonal(j) - mean;
    }
    const int parameters = method_ == kSmoothHoltWinters ? 2 : 3;
    const double given[3] = {model.alpha, model.beta, model.gamma};
    bool estimated[3] = {false, false, false};
    int free = 0;
    for (int p = 0; p < parameters; ++p) {
        estimated[p] = !(given[p] >= 0);
        current[p] = estimated[p] ? 0.1 : given[p];
        free += estimated[p];
    }
    fit_.alpha = fit_.beta = fit_.gamma = -1;
    RunPass(1);
    if (ErrorPending()) return false;
    double* best[3] = {&fit_.alpha, &fit_.beta, &fit_.gamma};
    auto restore = [&]() {
        for (int p = 0; p < parameters; ++p) current[p] = *best[p];
    };
    if (free > 0) {
        static const double kAlphaGrid[] = {0.1, 0.3, 0.5, 0.7, 0.9};
        static const double kBetaGrid[] = {0.1, 0.3, 0.5, 0.7};
        if (estimated[0] && estimated[1]) {
            for (double a : kAlphaGrid)
                for (double b : kBetaGrid) {
                    restore();
                    current[0] = a;
                    current[1] = b;
                    RunPass(1);
                }
        } else if (estimated[0]) {
            for (double a : kAlphaGrid) {
                restore();
                current[0] = a;
                RunPass(1);
            }
        } else if (estimated[1]) {
            for (double b : kBetaGrid) {
                restore();
                current[1] = b;
                RunPass(1);
            }
        }
        if (ErrorPending()) return false;
        double h = 0.04001;
        double direction[3] = {1, 1, 1};
        while (h >= 0.01) {
            if (PumpMessages() == kErrorUserBreak) return false;
            bool sweepImproved = true;
            while (sweepImproved) {
                const double start = fit_.mse;
                double step[3] = {0, 0, 0};
                for (int p = 0; p < parameters; ++p) {
                    if (!estimated[p]) continue;
                    bool improved = false;
                    for (int attempt = 0; attempt < 2 && !improved; ++attempt) {
                        double value = *best[p] + direction[p] * h;
                        if (value > 1 || value < 0) {
                            direction[p] = -direction[p];
                            value = *best[p] + direction[p] * h;
                        }
                        restore();
                        current[p] = value;
                        improved = RunPass(1) == 1;
                        if (ErrorPending()) return false;
                        if (!improved && attempt == 0) direction[p] = -direction[p];
                    }
                    if (improved) step[p] = direction[p] * h;
                }
                for (bool moving = true; moving;) {
                    restore();
                    for (int p = 0; p < parameters; ++p) current[p] = std::clamp(current[p] + step[p], 0.0, 1.0);
                    moving = RunPass(1) == 1;
                    if (ErrorPending()) return false;
                }
                sweepImproved = fit_.mse < start;
            }
            h /= 2;
        }
    }
    restore();
    RunPass(2);
    return !ErrorPending();
}

void Smoother::Forecast(int ahead) {
    if (method_ == kSmoothSingle) {
        for (int k = 1; k <= ahead; ++k) fit_.fitted[static_cast<size_t>(n_ + k - 1)] = fit_.endLevel;
        return;
    }
    if (method_ == kSmoothDouble) {
        const double r = fit_.alpha / (1 - fit_.alpha);
        const double S1 = fit_.endLevel, S2 = fit_.endTrend;
        for (int k = 1; k <= ahead; ++k)
            fit_.fitted[static_cast<size_t>(n_ + k - 1)] = (2 + k * r) * S1 - (1 + k * r) * S2;
        return;
    }
    double L = fit_.endLevel;
    for (int k = 1; k <= ahead; ++k) {
        const int t = n_ + k - 1;
        L += fit_.endTrend;
        double value = L;
        if (method_ != kSmoothHoltWinters) {
            const double factor = Seasonal(t);
            Seasonal(t + s_) = factor;
            value = method_ == kSmoothMultiplicative ? L * factor : L + factor;
        }
        fit_.fitted[static_cast<size_t>(t)] = value;
    }
}

}  // namespace

bool FitExponentialSmoothing(const SmoothingModel& model, const std::vector<double>& y, int ahead,
                             SmoothingFit& fit) {
    if (ErrorPending()) return false;
    Smoother smoother(model, y, ahead, fit);
    const bool ok = model.method == kSmoothSingle || model.method == kSmoothDouble
                        ? smoother.EstimateSingleDouble(model.alpha)
                        : smoother.EstimateHoltWinters(model);
    if (!ok) return false;
    smoother.Forecast(ahead);
    return true;
}
