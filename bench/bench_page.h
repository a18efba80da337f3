// The page of the formula benchmarks: an object store of 10^7 observations
// made current, holding series that answer the series type code.
#pragma once

#include "core/objects/object_store.h"
#include "matrix/objects/matrix_objects.h"

constexpr int kBenchObservations = 10000000;

class BenchSeries : public Vector {
public:
    BenchSeries() : Vector(kBenchObservations, 0, 1) {}
    int GetTypeCode() const override { return 44; }
    int GetValueTypeCode() const override { return 44; }
    int IsSeries() const override { return 1; }
};

// The store is made current on construction; series added are owned by it.
struct BenchStore {
    BenchStore() {
        store.observationCount = kBenchObservations;
        ObjectStore::MakeCurrent(&store);
    }
    BenchSeries* Add(const char* name) {
        BenchSeries* series = new BenchSeries();
        series->SetNameText(name);
        store.Objects().AddObject(series);
        return series;
    }
    ObjectStore store;
};
