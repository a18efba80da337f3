// Small operations over dense-core vectors that the element statistics of
// matrix objects use, and the copy of an observation range between columns.
#pragma once

#include "matrix/dense/dense_views.h"

class vmatrix;
struct SampleSelection;

// A new index vector of the indices whose value is not NA, in order.
IntVector NonMissingIndices(const IntVector& indices, const RealVector& values);
// A new contiguous vector alpha x from the default allocator.
RealVector ScaledCopy(double alpha, const RealVector& x);
double SumAt(const RealVector& values, const IntVector& indices);
// 1-based position within the index vector of the largest (smallest)
// indexed value, the first of ties; 0 for an empty index vector.
int ArgMaxAt(const RealVector& values, const IntVector& indices);
int ArgMinAt(const RealVector& values, const IntVector& indices);
// Row i of the matrix times weight i raised to p.
void ScaleRowsByPower(RealMatrix& matrix, const RealVector& weights, double p);

// Copies observations (sample first - lead) to the sample's last from a
// source column to a target column, both addressed by observation through
// their first index. Error 19 (nothing copied) for a column outside its
// object, or a range outside either object's observations.
void CopyColumnRange(vmatrix& target, vmatrix& source, const SampleSelection& sample, int targetColumn,
                     int sourceColumn, int lead);
