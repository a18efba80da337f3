// The dependency of a link on the objects its values come from: the link
// is entered among the dependents of its source series and of the
// identifier series of both pages, so that a change of any of them reaches
// the link at once, and through it the formulas over the link, although
// the source lives on another page.
#pragma once

#include <vector>

#include "core/objects/dependency_spec.h"

class seriesLink;
class workfile;

// Owned by the link's header like any specification. Its sources are the
// objects the last evaluation used; each is entered with a specification
// of its own page (made when it had none), so that the source's own
// recalculation keeps its page current.
class linkDependencySpec : public dependencySpec {
public:
    linkDependencySpec(seriesLink* owner, viewObject* page);

    // A source changed: a link holding values computes them again (and
    // tells its dependents when they changed); a link without values that
    // formulas read computes once for them and lets the values go again.
    void Recompute(const ModificationStamp& stamp, int notify) override;
    int UpdateObservation(object* source, int observation, int notify) override;
    // A source went: it leaves the sources and the values are dropped; the
    // next read looks the names up again.
    int SourceDeleted(object* source) override;

    // Makes the sources exactly the given objects (null entries skipped),
    // each on the page given beside it.
    void Watch(const std::vector<nobject*>& objects, const std::vector<workfile*>& pages);

private:
    seriesLink* Link() const;
};
