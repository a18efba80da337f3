// How a change of a link's source on another page reaches the link and the
// formulas over it at once.
#include "workfile/links/link_dependency.h"

#include <algorithm>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/page_range.h"
#include "workfile/pages/workfile.h"

linkDependencySpec::linkDependencySpec(seriesLink* owner, viewObject* page) : dependencySpec(owner, "", page) {}

seriesLink* linkDependencySpec::Link() const { return static_cast<seriesLink*>(owner_); }

void linkDependencySpec::Recompute(const ModificationStamp&, int notify) {
    if (ErrorPending() || IsReadingPage() || IsResizingPage()) return;
    Link()->SourceChanged(dependents_.Count() > 0);
    RefreshWindow(notify);
}

int linkDependencySpec::UpdateObservation(object* source, int, int notify) {
    if (!source || !sources_.FindObject(source)) return 0;
    Recompute(ModificationStamp(), notify);
    return 1;
}

int linkDependencySpec::SourceDeleted(object* source) {
    // Only the source's list is touched here: the page that held it may be
    // going, so nothing is looked up or computed until the next read.
    RemoveSource(source);
    Link()->SourceGone();
    return 1;
}

void linkDependencySpec::Watch(const std::vector<nobject*>& objects, const std::vector<workfile*>& pages) {
    for (int index = sources_.Count() - 1; index >= 0; --index) {
        object* source = sources_.At(index);
        if (std::find(objects.begin(), objects.end(), source) == objects.end()) RemoveSource(source);
    }
    for (size_t k = 0; k < objects.size(); ++k) {
        nobject* source = objects[k];
        if (!source || source == owner_ || sources_.FindObject(source)) continue;
        // A source without a specification gets one of its own page, which
        // its recalculations make current.
        CurrentPageScope scope(k < pages.size() && pages[k] ? pages[k] : GetCurrentWorkfile());
        AddSource(source);
    }
}
