// The stored forms of alphanumeric series and plain fixed-width text
// arrays: the record bodies that the workfile writer frames and the object
// factory hands back, built into and read from byte buffers.
//
// Alpha series, types 66 (plain) and 74 (compressed), little-endian:
//   0  columns        int32   1
//   4  rows           int32   the series' shape: the page's observations
//   8  zero           int32
//   12 first index    int32
//   16 element count  int32   observations
//   20 width          uint16  bytes per text
//   22 type 66: count x width text bytes, element after element;
//      type 74: the same texts through CompressFixedTexts.
// Text arrays, type 100: width uint16, count int32, then count x width bytes.
//
// An element that fills its width has no NUL in the bulk; the readers keep
// every read bounded by the width, so such a text comes back whole.
#pragma once

#include <cstddef>
#include <vector>

#include "core/files/record_types.h"

class fstringArray;
class seriesAlpha;

// The body of an alpha series' record into out (replaced). The series is
// first narrowed to its longest text (at least 1 byte wide, unless it is 0
// wide). With compress the texts go compressed when the codec takes them
// (type 74), else plain (66). The record type, or 0 with an error pending.
int WriteAlphaSeriesRecord(seriesAlpha& series, bool compress, std::vector<unsigned char>& out);
// A new unnamed alpha series on the current page from a type 66 or 74 body,
// owned by the caller. Null with error 502 when the body is short, its
// shape disagrees with itself or with the page's observation count, its
// width exceeds 1000, or the compressed texts do not decode.
seriesAlpha* ReadAlphaSeriesRecord(int recordType, const unsigned char* bytes, size_t n);

// The type-100 body of a text array into out (replaced); 100.
int WriteTextArrayRecord(const fstringArray& array, std::vector<unsigned char>& out);
// A new text array from a type-100 body, owned by the caller; null with
// error 502 when the body is short or malformed.
fstringArray* ReadTextArrayRecord(const unsigned char* bytes, size_t n);
