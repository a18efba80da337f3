// The value a series browser hands over for its selection, and uniform
// element access to it: either one text or an array of texts with up to
// any number of dimensions. SafeArrayAccessor takes the value over, wraps a
// single text as a one-dimensional array of one element, and gives the
// element count and the extents of the first four dimensions (the others
// read 1).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct BrowserValue {
    enum Kind { kEmpty, kText, kTextArray };
    Kind kind = kEmpty;
    // The elements in the array's own storage order (the first dimension
    // running fastest); a single text is texts[0].
    std::vector<std::string> texts;
    // The extent of each dimension of an array.
    std::vector<int> extents;

    static BrowserValue Text(std::string text);
    static BrowserValue Array(std::vector<std::string> texts, std::vector<int> extents);
};

class SafeArrayAccessor {
public:
    static constexpr int kKeptExtents = 4;

    // Takes the value over: its contents move and source becomes empty.
    explicit SafeArrayAccessor(BrowserValue& source);
    SafeArrayAccessor(const SafeArrayAccessor&) = delete;
    SafeArrayAccessor& operator=(const SafeArrayAccessor&) = delete;

    // The product of every extent, but never more than the elements the
    // value holds (a value whose extents promise more is read as far as it
    // goes).
    int ElementCount() const { return count_; }
    int DimensionCount() const { return dimensions_; }
    // Dimension d from 0; 1 beyond the array's own dimensions and beyond
    // the four kept.
    int Extent(int d) const { return d >= 0 && d < kKeptExtents ? extents_[d] : 1; }
    size_t ElementSize() const { return sizeof(std::string); }
    // Element i, 0 <= i < ElementCount().
    const std::string& Element(int i) const;

private:
    BrowserValue held_;
    int count_ = 0;
    int dimensions_ = 0;
    int extents_[kKeptExtents] = {1, 1, 1, 1};
};
