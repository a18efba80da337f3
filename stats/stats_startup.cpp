// Start-up of the key matching library: COPY between pages and links reach
// the conversion by dates and the match merge through their hooks, and
// workbooks keep their link indices in its cache.
#include "stats/stats_startup.h"

#include "command/commands/page_copy_access.h"
#include "stats/keys/link_evaluation.h"
#include "stats/keys/link_index_cache.h"
#include "stats/keys/page_match.h"

namespace {

PageMatchOptions OptionsOf(const PageCopyRequest& request) {
    PageMatchOptions options;
    options.method = request.statistic;
    options.propagateNA = request.propagateNA;
    options.probability = request.quantile;
    options.naCategory = request.naCategory;
    options.sourceSample = request.sourceSample;
    options.highMethod = request.highMethod;
    return options;
}

bool CopyByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                const PageCopyRequest& request) {
    int matched = 0;
    return CopyBetweenPages(destination, destinationPage, source, sourcePage, OptionsOf(request), &matched);
}

PageMatchSide SideOf(const PageCopySide& side) {
    PageMatchSide made;
    made.page = side.page;
    made.identifiers = side.identifiers;
    made.byDate = side.byDate;
    return made;
}

bool MatchByIdentifiers(nobject& destination, const PageCopySide& destinationSide, nobject& source,
                        const PageCopySide& sourceSide, const PageCopyRequest& request) {
    int matched = 0;
    const int keyCount = static_cast<int>(sourceSide.identifiers.size());
    return MatchPagesByKeys(destination, SideOf(destinationSide), source, SideOf(sourceSide), keyCount,
                            OptionsOf(request), &matched);
}

}  // namespace

void StartStats() {
    PageCopyAccess access;
    access.CopyByDate = CopyByDate;
    access.MatchByIdentifiers = MatchByIdentifiers;
    RegisterPageCopyAccess(access);
    RegisterLinkIndexCache();
    RegisterLinkEvaluation();
}
