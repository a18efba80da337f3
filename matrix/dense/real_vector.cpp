// Storage, views and arithmetic of RealVector.
#include <cstring>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/vector_operations.h"
#include "numerics/random/rnd_gen.h"

namespace {
// The BLAS routines take increments by pointer, so this constant needs an address.
const int kOne = 1;
}

bool RealVector::Allocate(int64_t n, IAllocator* allocator) {
    int64_t bytes = DoubleArrayBytes(n);
    // A byte count of 0 is ambiguous: DoubleArrayBytes returns it for an empty request and also
    // after raising an error, so n tells the two apart. When the test fails, AllocateStorage never
    // runs and the old block is still held, hence the release that follows.
    bool ok = (bytes > 0 || n == 0) && AllocateStorage(block, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    stride = 1;
    length = ok ? static_cast<int>(n) : 0;
    return ok;
}

bool RealVector::Resize(int64_t n, IAllocator* allocator) {
    int64_t bytes = DoubleArrayBytes(n);
    if (bytes == 0 && n != 0) {
        ReleaseStorage(block);
        data = nullptr;
        length = 0;
        return false;
    }
    // The old elements are copied before their block is released. Growing from 3 to 5 elements
    // copies 24 of 40 bytes and leaves the last two unset.
    bool ok = ResizeStorage(block, data, static_cast<int64_t>(length) * 8, bytes, allocator);
    data = ok && bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    stride = 1;
    length = ok ? static_cast<int>(n) : 0;
    return ok;
}

// An unchanged length keeps the block, stride and old values; any other length gives unset
// elements, so callers must overwrite them all.
bool RealVector::ResizeDiscard(int64_t n, IAllocator* allocator) {
    if (n == length) return true;
    return Allocate(n, allocator);
}

RealVector RealVector::Clone() const {
    RealVector copy;
    if (copy.Allocate(length) && length > 0) dcopy_(&length, data, &stride, copy.data, &kOne);
    return copy;
}

RealVector RealVector::Slice(const IndexRange& range) const {
    RealVector view(*this);
    // The offset uses the parent's stride, so it must be scaled before the strides combine: with
    // stride 2, a range of first 3 and step 2 starts at data + 6 and has stride 4.
    view.data = data + static_cast<ptrdiff_t>(range.first) * stride;
    view.stride = stride * range.step;
    view.length = range.Count();
    return view;
}

void RealVector::Fill(double value) { VecFill(&length, &value, data, &stride); }

void RealVector::CopyFrom(const RealVector& x) { dcopy_(&length, x.data, &x.stride, data, &stride); }

void RealVector::Scale(double x) { dscal_(&length, &x, data, &stride); }

void RealVector::DivideBy(double x) {
    // One division replaces one per element, so results can differ from a true quotient in the
    // last bit.
    double reciprocal = 1.0 / x;
    dscal_(&length, &reciprocal, data, &stride);
}

void AxpyVector(RealVector& y, const RealVector& x, double alpha) {
    daxpy_(&y.length, &alpha, x.data, &x.stride, y.data, &y.stride);
}

void RealVector::Add(const RealVector& x) { AxpyVector(*this, x, 1.0); }

void RealVector::Subtract(const RealVector& x) { AxpyVector(*this, x, -1.0); }

void RealVector::MultiplyElements(const RealVector& x) {
    const double power = 1.0;
    VecMulPower(&length, &power, x.data, &x.stride, data, &stride);
}

double RealVector::Sum() const { return VecSum(&length, data, &stride); }

double RealVector::Dot(const RealVector& x, const RealVector& y) {
    return ddot_(&x.length, x.data, &x.stride, y.data, &y.stride);
}

double RealVector::SumOfSquares() const { return ddot_(&length, data, &stride, data, &stride); }

// The kernel's position is 1-based; subtracting 1 gives the index that operator[] takes in
// MaxElement.
int RealVector::ArgMax() const { return VecArgMax(&length, data, &stride) - 1; }

double RealVector::MaxElement() const { return (*this)[ArgMax()]; }

bool RealVector::HasNA() const {
    for (int k = 0; k < length; ++k)
        if (IsMissing((*this)[k])) return true;
    return false;
}

bool RealVector::HasNaN() const {
    for (int k = 0; k < length; ++k)
        if (IsNA((*this)[k])) return true;
    return false;
}

// True for an empty vector, where HasNA is false.
bool RealVector::AllNA() const {
    for (int k = 0; k < length; ++k)
        if (!IsMissing((*this)[k])) return false;
    return true;
}

bool RealVector::HasNAAt(const IntVector& idx) const {
    for (int k = 0; k < idx.length; ++k)
        if (IsMissing((*this)[idx[k]])) return true;
    return false;
}

void RealVector::FromInts(RealVector& out, const IntVector& ints) {
    for (int k = 0; k < ints.length; ++k) out[k] = ints[k];
}

void RealVector::DivideByInts(const IntVector& ints) {
    for (int k = 0; k < ints.length; ++k) (*this)[k] /= ints[k];
}

void RealVector::FillUniform(RndGen* generator) {
    RndGen& source = generator ? *generator : CurrentRndGen();
    // Elements draw in index order, so a given generator state yields a repeatable vector.
    for (int k = 0; k < length; ++k) (*this)[k] = source.Uniform();
}

void RealVector::Permute(IntVector& perm) { PermuteByIndex(length, data, perm.data); }
