// What category binning and labelling read of a factor: its values or texts by observation, its kind and its title.
#pragma once

#include <string>
#include <vector>

// A factor series as the category code sees it. Observations are numbered
// from the series' first value; the source is not owned by the tables that
// refer to it and must outlive them.
class CategorySource {
public:
    virtual ~CategorySource() = default;
    // Alphanumeric: the texts are the values.
    virtual bool IsAlpha() const = 0;
    // Numeric, not linked, with neither a date display format nor a value
    // map: its values may be binned automatically and print as numbers.
    virtual bool IsPlainNumeric() const = 0;
    // NA for a missing value; 0 for an alphanumeric source.
    virtual double Value(int observation) const = 0;
    // The text of an alphanumeric source ("" when missing).
    virtual std::string Text(int observation) const = 0;
    // How the series shows the observation (its display format, value map
    // or text).
    virtual std::string DisplayText(int observation) const = 0;
    // The name (form 1) or display name (form 0).
    virtual std::string Title(bool displayName) const = 0;
};

// A source over private arrays: numbers, or texts when `texts` is given.
class ArrayCategorySource : public CategorySource {
public:
    ArrayCategorySource(std::string name, std::vector<double> values)
        : name_(std::move(name)), values_(std::move(values)) {}
    ArrayCategorySource(std::string name, std::vector<std::string> texts)
        : name_(std::move(name)), texts_(std::move(texts)), alpha_(true) {}

    bool IsAlpha() const override { return alpha_; }
    bool IsPlainNumeric() const override { return !alpha_; }
    double Value(int observation) const override;
    std::string Text(int observation) const override;
    std::string DisplayText(int observation) const override;
    std::string Title(bool) const override { return name_; }

private:
    std::string name_;
    std::vector<double> values_;
    std::vector<std::string> texts_;
    bool alpha_ = false;
};
