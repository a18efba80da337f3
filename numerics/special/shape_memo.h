// Per-thread memos of what the distribution functions compute from their
// shapes alone (the log-gammas of the degrees of freedom), so that a caller
// evaluating many values with one or a few degrees of freedom pays for them
// once. A memo is a direct-mapped table: a lookup either finds exactly the
// shapes asked for or computes the value afresh and replaces the slot, so a
// result never depends on what was evaluated before.
#pragma once

#include <cstdint>

#include "core/numbers/na.h"

constexpr int kShapeMemoSlots = 512;

// Shapes of 0 never occur (every shape is positive), so a slot still
// holding the zeros of its static initialisation never matches.
struct ShapeMemoEntry {
    double a;
    double b;
    double value;
    double second;
};

// The slot of a pair of shapes. Shapes that are halves of whole numbers
// (half the degrees of freedom) take consecutive slots, so that up to 512
// degrees of freedom in turn never evict each other; other shapes are
// hashed by their bits.
inline int ShapeMemoSlot(double a, double b) {
    auto part = [](double shape) -> uint32_t {
        if (shape < 268435456.0) return static_cast<uint32_t>(shape * 2.0);
        return static_cast<uint32_t>((DoubleBits(shape) * 0x9E3779B97F4A7C15ULL) >> 40);
    };
    return static_cast<int>((part(a) + 131u * part(b)) & (kShapeMemoSlots - 1));
}
