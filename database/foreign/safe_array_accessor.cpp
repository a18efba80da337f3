// Element access to a browser's selection value.
#include "database/foreign/safe_array_accessor.h"

#include <cassert>
#include <utility>

// Builds selection values and reads them as an array whatever their kind. The accessor moves a
// value out of its caller, turns a lone or absent text into one dimension of extent 1, and works
// out the count that bounds Element.
BrowserValue BrowserValue::Text(std::string text) {
    BrowserValue value;
    value.kind = kText;
    value.texts.push_back(std::move(text));
    return value;
}

BrowserValue BrowserValue::Array(std::vector<std::string> texts, std::vector<int> extents) {
    BrowserValue value;
    value.kind = kTextArray;
    value.texts = std::move(texts);
    value.extents = std::move(extents);
    return value;
}

SafeArrayAccessor::SafeArrayAccessor(BrowserValue& source) : held_(std::move(source)) {
    // Moving leaves kind as it was and the strings unspecified, so a fresh value is assigned to
    // make source empty.
    source = BrowserValue();
    if (held_.kind != BrowserValue::kTextArray) {
        // One text (or none) becomes an array of one dimension.
        if (held_.texts.empty()) held_.texts.emplace_back();
        held_.texts.resize(1);
        held_.kind = BrowserValue::kTextArray;
        held_.extents = {1};
    }
    dimensions_ = static_cast<int>(held_.extents.size());
    long long product = dimensions_ > 0 ? 1 : 0;
    for (int d = 0; d < dimensions_; ++d) {
        const int extent = held_.extents[static_cast<size_t>(d)] > 0 ? held_.extents[static_cast<size_t>(d)] : 0;
        if (d < kKeptExtents) extents_[d] = extent;
        product *= extent;
    }
    const long long held = static_cast<long long>(held_.texts.size());
    // The smaller number keeps Element inside texts: extents 3 and 4 with 10 texts give 12 against
    // 10, so 10.
    count_ = static_cast<int>(product < held ? product : held);
}

const std::string& SafeArrayAccessor::Element(int i) const {
    assert(i >= 0 && i < count_ && "element outside the array");
    return held_.texts[static_cast<size_t>(i)];
}
