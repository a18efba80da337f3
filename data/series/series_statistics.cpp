// The statistics a series answers over a sample: the values at a lag, the
// moments, extremes, quantiles, product and geometric mean, and the
// covariance and dot product of two series.
#include <cmath>

#include "core/numbers/compensated_sum.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"
#include "matrix/functions/sample_moments.h"
#include "matrix/objects/scalar.h"
#include "matrix/functions/value_quantiles.h"

namespace {

// The observations a statistic runs over: the given range, or else the
// page's current sample, or else (a page without a sample) every
// observation of the series.
class ObservationWalk {
public:
    ObservationWalk(const vsample* range, int count) : range_(range), page_(GetCurrentPage()) {
        if (range_) {
            first_ = range_->first;
            last_ = range_->last < count - 1 ? range_->last : count - 1;
            return;
        }
        if (CurrentPageSample()) {
            selection_ = CurrentSampleSelection();
            first_ = selection_.first;
            last_ = selection_.last < count - 1 ? selection_.last : count - 1;
        } else {
            first_ = 0;
            last_ = count - 1;
            selection_.first = 0;
            selection_.last = count - 1;
            selection_.included = count;
        }
    }
    int First() const { return first_ < 0 ? 0 : first_; }
    int Last() const { return last_; }
    bool Included(int obs) const { return range_ ? range_->IsIncluded(obs) : selection_.IsIncluded(obs); }
    // obs + lag lies in the page and in obs's cross-section.
    bool LagValid(int obs, int lag) const {
        if (lag == 0) return true;
        return range_ ? range_->IsValidLag(obs, lag) : IsSameCrossSectionOf(page_, obs, lag);
    }

private:
    const vsample* range_;
    viewObject* page_;
    SampleSelection selection_;
    int first_ = 0;
    int last_ = -1;
};

// The values a statistic runs over, read where the series keeps them when
// they are one run that a copy would hold unchanged (no lag, every
// observation of the walk included, and none NA when missing values are
// dropped): a statistic of a long series then costs no copy of it, and
// its kernels see the same values in the same order, so the result is the
// same to the bit. Anything else is copied out as ValuesOverSample does.
class SampleValues {
public:
    // storage: the series' own values (null for a kind that keeps none).
    SampleValues(series& s, const double* storage, const vsample* range, int lag, bool dropMissing) {
        if (ErrorPending()) return;
        ObservationWalk walk(range, s.Count());
        const double* values = lag == 0 ? storage : nullptr;
        bool inPlace = values != nullptr;
        for (int obs = walk.First(); inPlace && obs <= walk.Last(); ++obs)
            inPlace = walk.Included(obs) && !(dropMissing && IsNA(values[obs]));
        if (inPlace) {
            data_ = values + walk.First();
            size_ = walk.Last() >= walk.First() ? walk.Last() - walk.First() + 1 : 0;
            return;
        }
        copy_ = s.ValuesOverSample(range, lag, dropMissing);
        data_ = copy_.data();
        size_ = static_cast<int>(copy_.size());
    }
    const double* data() const { return data_; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const double* begin() const { return data_; }
    const double* end() const { return data_ + size_; }

private:
    std::vector<double> copy_;
    const double* data_ = nullptr;
    int size_ = 0;
};

}  // namespace

std::vector<double> series::ValuesOverSample(const vsample* sampleRange, int lag, bool dropMissing) {
    std::vector<double> values;
    if (ErrorPending()) return values;
    ObservationWalk walk(sampleRange, Count());
    if (walk.Last() >= walk.First()) values.reserve(static_cast<size_t>(walk.Last() - walk.First() + 1));
    for (int obs = walk.First(); obs <= walk.Last(); ++obs) {
        if (!walk.Included(obs)) continue;
        double x = walk.LagValid(obs, lag) ? Value(obs + lag) : NA;
        if (dropMissing && IsNA(x)) continue;
        values.push_back(x);
    }
    return values;
}

Vector* MakeColumnVector(const std::vector<double>& values) {
    auto* result = new Vector(static_cast<int>(values.size()), 0, 1);
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    for (size_t i = 0; i < values.size(); ++i) result->Data()[i] = values[i];
    return result;
}

Vector* series::GetValuesOverSample(const vsample* sampleRange, int lag) {
    if (ErrorPending()) return nullptr;
    return MakeColumnVector(ValuesOverSample(sampleRange, lag, false));
}

int series::AllIntegerValued(const vsample* sampleRange, int lag, bool includeMissing, int* firstOffender) {
    if (ErrorPending()) return 0;
    ObservationWalk walk(sampleRange, Count());
    for (int obs = walk.First(); obs <= walk.Last(); ++obs) {
        if (!walk.Included(obs)) continue;
        double x = walk.LagValid(obs, lag) ? Value(obs + lag) : NA;
        bool integral = IsNA(x) ? !includeMissing : std::floor(x) == std::ceil(x);
        if (!integral) {
            if (firstOffender) *firstOffender = obs;
            return 0;
        }
    }
    return 1;
}

double series::GetQuantileOverSample(double p, const vsample* sampleRange, int lag, int method) {
    if (!sampleRange) {
        SetError(kErrorIllegalSample);
        return NA;
    }
    if (ErrorPending()) return NA;
    if (IsNA(p) || p < 0 || p > 1) {
        SetError(kErrorProbabilityRange);
        return NA;
    }
    std::vector<double> values = ValuesOverSample(sampleRange, lag, true);
    return QuantileOfValues(values, p, method);
}

double series::GetQuantile(double p, int method) {
    if (ErrorPending()) return NA;
    if (IsNA(p) || p < 0 || p > 1) {
        SetError(kErrorProbabilityRange);
        return NA;
    }
    std::vector<double> values = ValuesOverSample(nullptr, 0, true);
    return QuantileOfValues(values, p, method);
}

void series::ComputeMoments(SampleMoments& moments, const vsample* sampleRange, int lag) {
    moments.Clear();
    if (ErrorPending()) return;
    // One walk over the sample serves the moments and the median.
    const SampleValues values(*this, Storage(), sampleRange, lag, true);
    AccumulateHigherMomentsOfValues(moments, values.data(), values.size());
    if (ErrorPending() || values.empty()) return;
    AccumulateMedianOfValues(moments, values.data(), values.size());
}

// Values at an offset that leaves the page or the cross-section are NA
// here and so skipped: the checks hold in the no-missing mode too, so that
// no read falls outside the page.
void series::AccumulateSums(SampleMoments& moments, const vsample* sampleRange, int offset, int, bool) {
    if (ErrorPending()) return;
    const SampleValues values(*this, Storage(), sampleRange, offset, true);
    AccumulateSumsOfValues(moments, values.data(), values.size());
}

void series::AccumulateMoments(SampleMoments& moments, const vsample* sampleRange, int offset, int column,
                               bool noMissing) {
    AccumulateSums(moments, sampleRange, offset, column, noMissing);
}

void series::AccumulateHigherMoments(SampleMoments& moments, const vsample* sampleRange, int offset, int, bool) {
    if (ErrorPending()) return;
    const SampleValues values(*this, Storage(), sampleRange, offset, true);
    AccumulateHigherMomentsOfValues(moments, values.data(), values.size());
}

void series::AccumulateMedian(SampleMoments& moments, const vsample* sampleRange, int offset, int, bool) {
    if (ErrorPending()) return;
    const SampleValues included(*this, Storage(), sampleRange, offset, false);
    if (ErrorPending()) return;
    if (included.empty()) {
        moments.Clear();
        return;
    }
    AccumulateMedianOfValues(moments, included.data(), included.size());
}

void series::GetRange(double* minimum, double* maximum, const vsample* sampleRange, int offset, int, bool) {
    *minimum = *maximum = NA;
    if (ErrorPending()) return;
    const SampleValues values(*this, Storage(), sampleRange, offset, true);
    RangeOfValues(minimum, maximum, values.data(), values.size());
}

namespace {

double MomentField(series& s, int lag, double SampleMoments::*field) {
    if (ErrorPending()) return NA;
    SampleMoments moments;
    if (field == &SampleMoments::median) {
        s.ComputeMoments(moments, nullptr, lag);
    } else {
        // The median alone needs the values sorted: the other fields are
        // the same without it, and read the series in place.
        s.AccumulateHigherMoments(moments, nullptr, lag, 0, false);
    }
    return moments.count > 0 ? moments.*field : NA;
}

}  // namespace

double series::MaxAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::maximum); }
double series::MinAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::minimum); }
double series::MeanAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::mean); }
double series::MedianAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::median); }
double series::SumAtLag(int lag) {
    if (ErrorPending()) return NA;
    CompensatedSum sum;
    for (double x : SampleValues(*this, Storage(), nullptr, lag, true)) sum.Add(x);
    return sum.Value();
}
double series::SumSqAtLag(int lag) {
    if (ErrorPending()) return NA;
    CompensatedSum sum;
    for (double x : SampleValues(*this, Storage(), nullptr, lag, true)) sum.Add(x * x);
    return sum.Value();
}
double series::SkewnessAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::skewness); }
double series::KurtosisAtLag(int lag) { return MomentField(*this, lag, &SampleMoments::kurtosis); }

double series::CountValidAtLag(int lag) {
    if (ErrorPending()) return NA;
    return static_cast<double>(SampleValues(*this, Storage(), nullptr, lag, true).size());
}

double series::VarianceAtLag(int lag, int divisorKind) {
    if (ErrorPending()) return NA;
    SampleMoments moments;
    moments.Clear();
    const SampleValues values(*this, Storage(), nullptr, lag, true);
    AccumulateHigherMomentsOfValues(moments, values.data(), values.size());
    int n = moments.count;
    if (n == 0) return NA;
    if (divisorKind) return moments.sumSqDev / n;
    return n <= 1 ? NA : moments.sumSqDev / (n - 1);
}

double series::StdevAtLag(int lag, int divisorKind) {
    double variance = VarianceAtLag(lag, divisorKind);
    if (IsNA(variance) || variance < 0) return NA;
    return std::sqrt(variance);
}

double series::ProductAtLag(int lag) {
    if (ErrorPending()) return NA;
    const SampleValues values(*this, Storage(), nullptr, lag, true);
    if (values.empty()) return NA;
    double product = 1;
    for (double x : values) product *= x;
    return product;
}

double series::GeometricMeanAtLag(int lag) {
    if (ErrorPending()) return NA;
    const SampleValues values(*this, Storage(), nullptr, lag, true);
    if (values.empty()) return NA;
    // A negative value rules the mean out before a zero can make it 0.
    for (double x : values)
        if (x < 0) return NA;
    for (double x : values)
        if (x == 0) return 0;
    double logSum = 0;
    for (double x : values) logSum += std::log(x);
    return std::exp(logSum / static_cast<double>(values.size()));
}

Scalar* series::CovarianceWith(nvMatrix& other, int lag, int otherLag, const SampleSelection* sampleSelection,
                               int correlationFlag, int divisorFlag) {
    if (ErrorPending()) return nullptr;
    if (other.GetTypeCode() != kTypeSeries)
        return Vector::CovarianceWith(other, lag, otherLag, sampleSelection, correlationFlag, divisorFlag);
    series& second = static_cast<series&>(other);
    ObservationWalk walk(nullptr, Count());
    std::vector<double> xs, ys;
    for (int obs = walk.First(); obs <= walk.Last(); ++obs) {
        if (sampleSelection ? !sampleSelection->IsIncluded(obs) : !walk.Included(obs)) continue;
        if (!walk.LagValid(obs, lag) || !walk.LagValid(obs, otherLag)) continue;
        double x = Value(obs + lag), y = second.Value(obs + otherLag);
        if (IsNA(x) || IsNA(y)) continue;
        xs.push_back(x);
        ys.push_back(y);
    }
    size_t n = xs.size();
    // Too few observations give NA rather than an error.
    bool tooFew = n == 0 || (!divisorFlag && !correlationFlag && n < 2) || (correlationFlag && n < 2);
    if (tooFew) return Scalar::ConstructValue(NA);
    double meanX = 0, meanY = 0;
    for (size_t i = 0; i < n; ++i) {
        meanX += xs[i];
        meanY += ys[i];
    }
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (xs[i] - meanX) * (ys[i] - meanY);
        sxx += (xs[i] - meanX) * (xs[i] - meanX);
        syy += (ys[i] - meanY) * (ys[i] - meanY);
    }
    double value;
    if (correlationFlag) value = (sxx > 0 && syy > 0) ? sxy / std::sqrt(sxx * syy) : NA;
    else value = sxy / static_cast<double>(divisorFlag ? n : n - 1);
    return Scalar::ConstructValue(value);
}

double series::DotWith(nvMatrix& other) {
    if (ErrorPending()) return NA;
    if (other.GetTypeCode() != kTypeSeries) {
        vstring subject(other.GetTypeName());
        subject.AppendChars(" ");
        subject.AppendChars(other.GetNameChars());
        SetErrorWithText(kErrorSentToFunction, subject, vstring("series"));
        return 0;
    }
    series& second = static_cast<series&>(other);
    ObservationWalk walk(nullptr, Count());
    double sum = 0;
    for (int obs = walk.First(); obs <= walk.Last(); ++obs) {
        if (!walk.Included(obs)) continue;
        double x = Value(obs), y = second.Value(obs);
        if (IsNA(x) || IsNA(y)) continue;
        sum += x * y;
    }
    return sum;
}
