// The series of a pool laid out for a foreign-file transfer: one member
// list per cross-section, each holding the series that the words of a
// names text give for that cross-section ("?" standing for its
// identifier).
#pragma once

#include <memory>
#include <string>
#include <vector>

class Pool;
class series;
class series_list;

class PoolList {
public:
    // The pool must outlive the list; the lists start empty.
    explicit PoolList(Pool& pool);
    ~PoolList();
    PoolList(const PoolList&) = delete;
    PoolList& operator=(const PoolList&) = delete;

    Pool& GetPool() const { return pool_; }
    int CrossSectionCount() const { return static_cast<int>(identifiers_.size()); }
    int SeriesCount() const { return static_cast<int>(items_.size()); }
    // Builds one member list per cross-section from the words of the text
    // (upper-cased by the caller): a word with "?" names a different series
    // in every cross-section, any other word the same series in each. With
    // createMissing a missing name becomes a new numeric series of the
    // page; without, it is error 6 with the name. False with the error
    // pending (the lists are then empty).
    bool SetSeriesText(const std::string& text, bool createMissing);
    // The n-th word of the text as written ("GDP?").
    const std::string& GetItemText(int n) const { return items_[static_cast<size_t>(n)]; }
    // The identifier of cross-section index.
    const std::string& Identifier(int crossSection) const {
        return identifiers_[static_cast<size_t>(crossSection)];
    }
    // The series of word n for the cross-section (a page object, not owned
    // by the list).
    series* Member(int crossSection, int n) const;
    // Stamps every member as modified (after a READ).
    void MarkMembersModified();

private:
    Pool& pool_;
    std::vector<std::string> identifiers_;
    std::vector<std::string> items_;
    std::vector<std::unique_ptr<series_list>> lists_;
};
