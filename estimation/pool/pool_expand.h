// @EXPAND over the cross-sections of a pool: the categories of the key
// series are collected over every cross-section in turn, so that each
// cross-section gets a dummy for the same categories, and the words of a
// pool list with AR, MA and @EXPAND items read as a pool list reads them.
#pragma once

#include <string>
#include <vector>

class Pool;

// One category of an @EXPAND item: the dummy's expression with the keys'
// "?" kept ("G?=1", "(G?=1)*(H?=\"A\")"), so that every cross-section
// gets its own dummy, and its display name ("G?=1,H?=A"), where a key's
// value map gives the label of a value it maps.
struct PoolExpandCategory {
    std::string expression;
    std::string display;
};

// The categories of the @EXPAND item (upper case), in the order met: for
// each cross-section in identifier order (once when the keys hold no
// "?"), the observations of the sample (the item's quoted argument, else
// the sample text, else the current sample; a key that names no series
// is computed as a numeric formula) where the words of
// estimationWords (the dependent variable and the regressors, "?" for
// the cross-section) that are plain series names are present back to
// maxLag, ordered by their key values; a new combination of values is a
// new category. Values match when equal, or both missing. Then
// @DROPFIRST, @DROPLAST and @DROP(values...) ("*" matching any value)
// drop categories. A text before or after the @EXPAND call stays around
// each dummy. Errors: 1063 without a key, 1064 when a @DROP gives fewer
// values than keys, 1065 for a numeric key value that is not an integer,
// 500 when a key is numeric in one cross-section and text in another,
// the formula's errors for a computed key (6 for a name of nothing), 446
// without identifiers. False with the
// error pending.
bool PoolExpandCategories(const Pool& pool, const std::string& item, const std::string& sampleText,
                          const std::vector<std::string>& estimationWords, int maxLag,
                          std::vector<PoolExpandCategory>& categories);

// A pool list's items as a pool list parse reads them: "AR(n)" records
// lag n (error 30 "Too many ARMA terms" past 24, 430 for a count that is
// not positive); "MA", "SAR" and "SMA" items are error 85; @EXPAND items
// are expanded (PoolExpandCategories over the current sample, no
// estimation words) into their dummies. In estimation mode AR and
// @EXPAND words are left out (the estimation reads them itself). Every
// other word is kept, with itself as display name. False with the error
// pending.
struct PoolListWords {
    std::vector<std::string> items;
    std::vector<std::string> display;
    std::vector<int> arLags;
};
bool ParsePoolListWords(const Pool& pool, const std::string& text, bool estimationMode, PoolListWords& out);
