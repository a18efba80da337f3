// ScalarTable, the vector of @COEF(i) values that a compiled formula reads,
// which several formulas may share: a model equation and its implicit form,
// or the equations of one specification that take a common table.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

class ScalarTable {
public:
    ScalarTable() = default;
    // Copying would leave it unclear whether the copy shares the values;
    // Share says so.
    ScalarTable(const ScalarTable&) = delete;
    ScalarTable& operator=(const ScalarTable&) = delete;

    // Takes a reference to other's values, releasing this table's own (the
    // values stay alive while any table holds them). An empty table is
    // given its (empty) values first, so that what either table stores
    // later is seen by both.
    void Share(ScalarTable& other) {
        other.Values();
        values_ = other.values_;
    }
    // Drops this table's reference; the values live on in the tables that
    // share them.
    void Release() { values_.reset(); }
    // The number of tables holding these values (0 when empty).
    long UseCount() const { return values_.use_count(); }
    bool SharesWith(const ScalarTable& other) const { return values_ && values_ == other.values_; }

    size_t size() const { return values_ ? values_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Growing or shrinking changes the values every sharer reads; a formula
    // bound to the old data must be prepared again.
    void resize(size_t n, double fill = 0.0) { Values().resize(n, fill); }
    void assign(size_t n, double fill) { Values().assign(n, fill); }
    double* data() { return values_ ? values_->data() : nullptr; }
    const double* data() const { return values_ ? values_->data() : nullptr; }
    double& operator[](size_t i) {
        assert(values_ && i < values_->size() && "ScalarTable: index out of range");
        return (*values_)[i];
    }
    double operator[](size_t i) const {
        assert(values_ && i < values_->size() && "ScalarTable: index out of range");
        return (*values_)[i];
    }

private:
    std::vector<double>& Values() {
        if (!values_) values_ = std::make_shared<std::vector<double>>();
        return *values_;
    }
    std::shared_ptr<std::vector<double>> values_;
};
