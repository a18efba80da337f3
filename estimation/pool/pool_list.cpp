// The pool list of a foreign-file transfer and the pool's READ and WRITE
// procedures, which hand it to the foreign-file road above.
#include "estimation/pool/pool_list.h"

#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_foreign_access.h"
#include "estimation/pool/pool_series_lists.h"

namespace {

PoolForeignAccess foreignAccess;

}  // namespace

void RegisterPoolForeignAccess(const PoolForeignAccess& access) { foreignAccess = access; }
const PoolForeignAccess& GetPoolForeignAccess() { return foreignAccess; }

PoolList::PoolList(Pool& pool) : pool_(pool) {}
PoolList::~PoolList() = default;

bool PoolList::SetSeriesText(const std::string& text, bool createMissing) {
    identifiers_.clear();
    items_.clear();
    lists_.clear();
    if (ErrorPending()) return false;
    identifiers_ = pool_.IdentifierList();
    items_ = PoolWords(text);
    for (const std::string& identifier : identifiers_) {
        auto list = std::make_unique<series_list>(static_cast<int>(items_.size()) + 1);
        for (const std::string& item : items_) {
            std::string name = item;
            SubstituteCrossSection(pool_, name, identifier, true, false);
            // A name of no series at all keeps the word's place, so that
            // every list has one member per word.
            list->AddObjectByName(name.c_str(), kTypeSeries, createMissing, 1);
            if (ErrorPending()) break;
        }
        if (ErrorPending()) break;
        lists_.push_back(std::move(list));
    }
    if (ErrorPending()) {
        identifiers_.clear();
        items_.clear();
        lists_.clear();
        return false;
    }
    return true;
}

series* PoolList::Member(int crossSection, int n) const {
    if (crossSection < 0 || crossSection >= CrossSectionCount() || n < 0 || n >= SeriesCount()) return nullptr;
    series_list& list = *lists_[static_cast<size_t>(crossSection)];
    return n < list.Count() ? list.GetMemberSeries(n) : nullptr;
}

void PoolList::MarkMembersModified() {
    for (auto& list : lists_)
        for (int i = 0; i < list->Count(); ++i)
            if (nobject* member = list->GetMember(i)) member->MarkModified();
}

void Pool::ImportExport(int write, const OptionList& options, const std::string& arguments) {
    if (ErrorPending()) return;
    const PoolForeignAccess& access = GetPoolForeignAccess();
    if (!access.ImportExport) {
        SetErrorWithChars(kErrorNotAvailableYet, write ? "WRITE" : "READ", "(pool objects)");
        return;
    }
    std::string optionText;
    for (int i = 0; i < options.count; ++i) {
        if (options.items[i].IsEmpty()) continue;
        if (!optionText.empty()) optionText += ',';
        optionText += options.items[i].c_str();
    }
    PoolList list(*this);
    access.ImportExport(list, write, optionText.c_str(), arguments.c_str());
    if (!write && !ErrorPending()) list.MarkMembersModified();
}
