// The bounds trackers of a stochastic solve: per observation, the lower and
// upper tail quantiles of the values the repetitions produce, either exactly
// from the K smallest and largest values kept in two heaps, or
// approximately from seven moving markers in constant memory.
#pragma once

#include <memory>
#include <vector>

class QuantileFilter {
public:
    virtual ~QuantileFilter() = default;
    // One more value at an observation position (0 .. count - 1).
    virtual void Add(int position, double value) = 0;
    // The 1 - p and p quantiles of the values at the position, NA for both
    // when too few have come; the tracker may receive values afterwards.
    virtual void GetBounds(int position, double* upper, double* lower) = 0;
};

class SampleQuantileFilter : public QuantileFilter {
public:
    SampleQuantileFilter(int observations, double p, int repetitions);
    void Add(int position, double value) override;
    void GetBounds(int position, double* upper, double* lower) override;
    int HeapCapacity() const { return k_; }

private:
    double* LowHeap(int position) { return heaps_.data() + static_cast<size_t>(position) * 2 * static_cast<size_t>(k_); }
    double* HighHeap(int position) { return LowHeap(position) + k_; }

    int observations_;
    double p_;
    int repetitions_;
    int k_;
    std::vector<double> heaps_;
    std::vector<int> counts_;
};

class UpdateQuantileFilter : public QuantileFilter {
public:
    UpdateQuantileFilter(int observations, double p);
    void Add(int position, double value) override;
    void GetBounds(int position, double* upper, double* lower) override;
    // The seven marker heights of a position (for inspection).
    const double* Heights(int position) const { return heights_.data() + 7 * static_cast<size_t>(position); }

private:
    double q_[7];
    int observations_;
    std::vector<double> heights_;
    std::vector<int> positions_;
    std::vector<int> counts_;
};

// The exact tracker, or the approximate one when approximate is set.
std::unique_ptr<QuantileFilter> CreateQuantileTracker(bool approximate, int observations, double p, int repetitions);
