// The stored outcome of a factor rotation (record 111, held inside the
// estimation results): the best start's rotation matrix T and starting
// matrix T0, every start's objective, measure and iteration count, the
// option texts of up to ten chained rotations and the output's notes.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class workIOFile;
struct RecordHeader;

class FactorRotateResults {
public:
    static constexpr int kMaxTexts = 10;

    int rotated = 0, rotationTime = 0, oblique = 0;
    RealMatrix rotation;  // T, m x m
    int bestStart = -1;
    RealVector startObjectives, startMeasures;
    IntVector startIterations;
    RealMatrix initial;  // T0
    double initialObjective;
    std::vector<std::string> history, notes;

    explicit FactorRotateResults(int m = 0);
    FactorRotateResults(const FactorRotateResults& other) { CopyFrom(other); }
    FactorRotateResults& operator=(const FactorRotateResults& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    int FactorCount() const { return rotation.rows; }
    // Nothing rotated, T and T0 the identity, no starts, no notes; the
    // history stays.
    void Reset(int m);
    // Reset and an empty history.
    void Clear(int m);
    void SetStarts(int g);
    // Error 1318 (nothing appended) when ten texts are held.
    void AppendHistory(const std::string& text);
    // Nothing when ten notes are held.
    void AppendNote(const std::string& text);
    void CopyFrom(const FactorRotateResults& other);
    // (T^-1)' of a stored rotation, else the identity.
    RealMatrix LoadingRotationMatrix() const;
    // The factor correlation T'T of an oblique rotation, else the identity.
    PackedSymMatrix FactorCorrelation() const;
    // L = A T (orthogonal) or A (T^-1)' (oblique); A itself when unrotated.
    RealMatrix RotatedLoadings(const RealMatrix& unrotated) const;

    // Record 111: the header written, or an empty one with the error set.
    // Read refuses counts above ten as a damaged record.
    RecordHeader Write(workIOFile* file) const;
    bool Read(workIOFile* file, const RecordHeader& header);
};
