// Sorting a page: the order of its observations by one or more key series,
// and the page's objects put into that order.
#pragma once

#include <vector>

class series;

// The page's observations ordered by the keys, the first key outermost:
// numbers by value with NA first, alphanumeric series by their texts in the
// user's collation with empty texts first; descending reverses every key,
// which puts NA and empty texts last. Ties keep the page's order. Entry k
// is the observation that moves to position k. Empty for no keys or keys
// of other lengths than the first.
std::vector<int> PageSortOrder(const std::vector<series*>& keys, bool descending);
