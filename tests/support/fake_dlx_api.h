// A stand-in of the Haver vendor library for tests and benchmarks: named
// databases of series held in memory, served through the DlxApi entry
// points, with every DLXGetData call recorded.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/foreign/haver.h"

// Tests fill a FakeHaverData with databases and series, and a ScopedFakeDlx makes the provider
// hand out FakeDlxApi objects that read it. Each FakeDlxApi holds only a pointer to that data, so
// recorded calls outlive the object that made them. The data must therefore outlive both the scope
// and any FakeDlxApi created from it. Lookups return 0 on success and a nonzero status otherwise.
struct FakeHaverSeries {
    int frequencyCode = kHaverMonthly;
    int start = 0, end = 0;  // Haver dates
    std::vector<double> values;
    std::string description, source, units;
    // The record cannot be read: DLXGetData answers with a status of 3.
    bool nonStandard = false;
};

struct FakeHaverData {
    // database path -> series name -> series; names upper case, in order.
    std::map<std::string, std::map<std::string, FakeHaverSeries>> databases;
    struct DataCall {
        std::string database, name;
        int start, end, frequencyCode;
    };
    std::vector<DataCall> dataCalls;
    int closeCalls = 0;
};

class FakeDlxApi : public DlxApi {
public:
    explicit FakeDlxApi(FakeHaverData* data) : data_(data) {}
    // Fills only the info fields written here; other bytes of the caller's block keep their
    // contents, and a failed lookup writes nothing.
    int DLXGetInfo(const char* databasePath, const char* seriesName, unsigned char* info) override {
        const FakeHaverSeries* found = nullptr;
        const int status = Find(databasePath, seriesName, &found);
        if (status != 0) return status;
        Put32(info + kHaverInfoStart, found->start);
        Put32(info + kHaverInfoEnd, found->end);
        Put32(info + kHaverInfoCount, static_cast<int>(found->values.size()));
        Put32(info + kHaverInfoFrequency, found->frequencyCode);
        PutText(info + kHaverInfoUnits, found->units, 8);
        PutText(info + kHaverInfoSource, found->source, 6);
        PutText(info + kHaverInfoDescription, found->description, 84);
        return 0;
    }
    int DLXGetData(const char* databasePath, const char* seriesName, int startDate, int endDate, int frequencyCode,
                   double* values) override {
        // Recorded before the lookup, so calls that fail are counted too.
        data_->dataCalls.push_back({databasePath, seriesName, startDate, endDate, frequencyCode});
        const FakeHaverSeries* found = nullptr;
        const int status = Find(databasePath, seriesName, &found);
        if (status != 0) return status;
        if (found->nonStandard) return 3;
        // Copies the whole series whatever dates and frequency were asked for, so the caller's
        // buffer must hold all of its values.
        std::memcpy(values, found->values.data(), found->values.size() * sizeof(double));
        return 0;
    }
    int DLXGetNextVar(const char* databasePath, const char* previousName, char* nextName) override {
        auto database = data_->databases.find(databasePath);
        if (database == data_->databases.end()) return 1;
        // A null previous name starts the listing. upper_bound needs no exact match: with series A
        // and C, a previous name of B gives C.
        auto next = previousName ? database->second.upper_bound(previousName) : database->second.begin();
        if (next == database->second.end()) return 1;
        // The caller's buffer needs 12 bytes: strncpy writes 11, padding with zeros, and adds no
        // terminator to a longer name.
        std::strncpy(nextName, next->first.c_str(), 11);
        nextName[11] = '\0';
        return 0;
    }
    void DLXCloseDatabase() override { ++data_->closeCalls; }

private:
    // Status 1 is an unknown database, 2 an unknown series; found is set only on 0. Names match
    // exactly, case included.
    int Find(const char* databasePath, const char* seriesName, const FakeHaverSeries** found) const {
        auto database = data_->databases.find(databasePath);
        if (database == data_->databases.end()) return 1;
        auto series = database->second.find(seriesName);
        if (series == database->second.end()) return 2;
        *found = &series->second;
        return 0;
    }
    // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
    static void Put32(unsigned char* at, int value) {
        const auto bits = static_cast<unsigned>(value);
        for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(bits >> (8 * k));
    }
    // Pads with blanks and writes no terminator: "CPI" in a width of 8 gets five blanks, and
    // longer text is cut.
    static void PutText(unsigned char* at, const std::string& text, size_t width) {
        std::memset(at, ' ', width);
        std::memcpy(at, text.data(), std::min(text.size(), width));
    }
    FakeHaverData* data_;
};

// Registers the fake over the data while it lives.
class ScopedFakeDlx {
public:
    explicit ScopedFakeDlx(FakeHaverData* data)
        : previous_(RegisterDlxApiProvider([data] { return std::make_unique<FakeDlxApi>(data); })) {}
    // Puts back the provider that was there before, so nested scopes must end in reverse order.
    ~ScopedFakeDlx() { RegisterDlxApiProvider(previous_); }
    ScopedFakeDlx(const ScopedFakeDlx&) = delete;
    ScopedFakeDlx& operator=(const ScopedFakeDlx&) = delete;

private:
    DlxApiProvider previous_;
};
