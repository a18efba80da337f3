// What the graph creation page needs of a view graph and the object behind it, which the view graphs of series, groups and matrices implement.
#pragma once

#include <string>

#include "graph/categorical/by_create_opt.h"

class GrAttributes;

// What the page needs of a view graph and the object behind it; a graph
// that is a live view implements it beside Graph. The view's creation
// options (its factors) live with the view.
class GraphViewSource {
public:
    virtual ~GraphViewSource() = default;
    virtual int ViewSeriesCount() const = 0;
    virtual bool ViewIsMatrix() const { return false; }
    virtual bool ViewIsSeriesOrGroup() const { return true; }
    // The page's frequency code (0 annual, 1 quarterly, 2 monthly, 6 undated, 7 semiannual).
    virtual int ViewPageFrequency() const = 0;
    virtual bool ViewHasIdentifierStructure() const { return false; }
    virtual bool ViewIsPanelPage() const { return false; }
    virtual bool ViewHasPageObservations() const { return true; }
    // The observations of the view's sample, -1 without a sample.
    virtual long ViewSampleCount() const = 0;
    virtual bool ViewSampleHasGaps() const { return false; }
    virtual bool ViewHasInteriorNAs() const { return false; }
    virtual bool ViewNativeFrequencyPossible() const { return false; }
    virtual ByCreateOpt& ViewCreationOptions() = 0;
    // Whether a factor names a series expression of the page; false with
    // the expression's error pending.
    virtual bool ViewFactorIsSeries(const std::string& name) = 0;
    // Rebuilds the view's layers from its attribute set, or from `set`
    // (which it copies in first); false with the error pending.
    virtual bool Rebuild() = 0;
    virtual bool RebuildWithAttributes(const GrAttributes& set) = 0;
};

