// The dependency specification of a group: its members are its sources, so
// that a group follows its series when they are deleted (a member then
// stands for the page's placeholder series) and when an object of a
// member's name comes back (the member points to it again), and its
// dependents hear of every change of a member.
#pragma once

#include "core/objects/dependency_spec.h"

class series_list;
class var_list;

class groupDependencySpec : public dependencySpec {
public:
    // With a current page the group's members become its sources.
    groupDependencySpec(series_list* group, viewObject* page);

    // Detaches, then links the members again.
    int Relink() override;
    // Stamps the group, refreshes its window and recomputes its dependents
    // with the group's stamp.
    void Recompute(const ModificationStamp& stamp, int notify) override;
    // A member's value changed: unless the source is older than the group,
    // the group is stamped and its dependents told the same update.
    int UpdateObservation(object* source, int observation, int notify) override;
    // The deleted object's placeholder becomes the source, and every member
    // that stood for the object now stands for the page's placeholder series.
    int SourceDeleted(object* source) override;
    // Members whose text (without its lag) names the new object point to it.
    int ReplaceSource(object* oldSource, object* newSource) override;

private:
    series_list* Group() const;
};

// Links every member of the list as a source of the specification: a
// placeholder member by the placeholder of its name; members made for the
// list alone are left out, except unnamed formula and link series.
void LinkSourcesFromList(dependencySpec& spec, var_list& list);
