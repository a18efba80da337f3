// Graphs that are live views of a series, a group or a matrix: made from a
// graph view command or as the object's default graph, and rebuilt from the
// object when its data, its sample or the view's settings change.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "graph/categorical/by_create_opt.h"
#include "graph/graph.h"
#include "statlayers/graph_view_source.h"

class nobject;
class viewObject;
class vstring;
struct OptionList;

// The panel display of a view on a panel page: the mode (0 stack, 1 one
// graph per cross-section, 2 cross-sections combined, 3 mean, 4 median
// over the cross-sections) and the band (mean: 1 to 3 standard deviations;
// median: 1 quartiles, 2 deciles, 3 5%, 4 2.5%, 5 0.5%, 6 minimum and
// maximum). The word of the option PANEL, or -1 for a word that is none.
int PanelDisplayFromWord(const std::string& word, int* band);


class ObViewGraph : public Graph, public GraphViewSource {
public:
    // A view of the object (borrowed: the object outlives its view, or the
    // view is detached first) with the view words and panel display; build
    // it with Rebuild.
    ObViewGraph(nobject* object, uint32_t type, uint32_t flags, int panelMode, int panelBand);
    ~ObViewGraph() override;

    int IsObjectView() const override { return object_ != nullptr; }
    int IsSeriesGraph() const override;
    void MarkAltered() override { altered_ = 1; }
    int IsAltered() const override { return altered_; }
    // The object's set (null once detached).
    GrAttributes* GetSourceAttributes() const override;
    // The live set, copied without element names into the object's, which
    // keeps the view's own words.
    GrAttributes* StoreAttributesToSource() override;
    // Cuts the view from its object: it keeps its layers and rebuilds no more.
    void DetachSource() override { object_ = nullptr; }
    nobject* GetSourceObject() const { return object_; }
    uint32_t ViewType() const { return type_; }
    uint32_t ViewFlags() const { return flags_; }

    // Builds the layers again from the object with the view's words, after
    // waiting for any background render of the graph and holding the
    // view-graph lock meanwhile (never while waiting). 1 when built; 0 with
    // the error pending, the graph then as it was.
    int BuildFromObject();
    // The object's data or members changed: the layers are built again;
    // returns 2 when the structure code changed (a different shape), 1 for
    // the same shape, 0 on failure.
    int Refresh();
    // The shape of the tree: the series total plus 100 per layer, plus the
    // members' codes, modulo 64000.
    int StructureCode() const;

    // --- GraphViewSource ----------------------------------------------------------------
    int ViewSeriesCount() const override;
    bool ViewIsMatrix() const override;
    bool ViewIsSeriesOrGroup() const override { return !ViewIsMatrix(); }
    int ViewPageFrequency() const override;
    bool ViewHasIdentifierStructure() const override;
    bool ViewIsPanelPage() const override;
    long ViewSampleCount() const override;
    ByCreateOpt& ViewCreationOptions() override { return factors_; }
    bool ViewFactorIsSeries(const std::string& name) override;
    // The page's words in the live attribute set (type pair 0, layers,
    // statistic, panel word) become the view's, which the object keeps.
    bool Rebuild() override;
    bool RebuildWithAttributes(const GrAttributes& set) override;

private:
    // The graph of the view's words over the object, owned by the caller;
    // null, or a graph with the error pending, on failure.
    Graph* BuildGraph();
    void StoreViewInObject();
    // The edits that the object's stored set keeps (the options, templates
    // and scales applied to the view before) go onto the freshly built set;
    // series styles only when the rebuilt tree has the stored shape.
    void KeepStoredEdits(const GrAttributes& stored, int structure);

    nobject* object_;
    uint32_t type_;
    uint32_t flags_;
    int panelMode_;
    int panelBand_;
    int altered_ = 0;
    bool restyle_ = false;  // the next rebuild changes the view's type
    ByCreateOpt factors_;
};

// The lock held while a view graph is rebuilt.
std::recursive_mutex& ViewGraphLock();

// A view graph of the object with the type and flag words (type 15 with no
// flags: the object's default view, a line graph unless its attributes name
// another type), the PANEL word and scale letters of the options. Null when
// no graph results (the error pending; for a default view on an empty
// sample error 999, which shows nothing). The caller owns the graph.
Graph* CreateObjectViewGraph(nobject* object, uint32_t type, uint32_t flags, const OptionList& options);
// A graph view command of the object (view code 70 to 89): the words of
// ParseGraphViewSpec, then CreateObjectViewGraph; *viewCode becomes 52 for
// a graph and 0 otherwise. The codes 52 and 53 ask for the default view.
viewObject* CreateGraphViewFromCommand(nobject* object, int* viewCode, const OptionList& options,
                                       const vstring& arguments);
