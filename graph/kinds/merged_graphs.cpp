// The merge of existing graphs into one multiple graph of their copies.
#include <cmath>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

// The frame-size-automatic bit of an attribute set's flags.
constexpr uint16_t kAutoSizeBit = 0x0004;

int16_t Scaled(int16_t hundredths, double factor) {
    return static_cast<int16_t>(std::lround(hundredths * factor));
}

// A copy keeps the size its graph showed at: a member of a crowded
// multiple graph was drawn smaller than its frame says, and the merged
// graph arranges its members without shrinking them again.
void FixSize(Graph* copy, double factor) {
    GrAttributes* attributes = copy->GetAttributes();
    if (factor != 1) {
        attributes->frameWidth = Scaled(attributes->frameWidth, factor);
        attributes->frameHeight = Scaled(attributes->frameHeight, factor);
    }
    attributes->attributeFlags &= static_cast<uint16_t>(~kAutoSizeBit);
}

// A copy of `member` under `merged`, its member graphs scaled as it is.
void AddWholeCopy(Graph* merged, const Graph& member, double factor) {
    Graph* copy = GraphObject::CastToGraph(member.CloneInto(merged));
    if (factor != 1)
        for (int n = 0; n < copy->GetChildCount(); ++n)
            if (Graph* child = GraphObject::CastToGraph(copy->GetChild(n))) FixSize(child, factor);
    FixSize(copy, factor);
    merged->AddChild(copy);
}

}  // namespace

Graph* Graph::ConstructMerged(const std::vector<nobject*>& list) {
    auto* merged = new Graph(0, 0x10, nullptr);
    for (nobject* object : list) {
        if (!object || object->GetTypeCode() != kTypeGraph) {
            SetError(kErrorMixedObjectTypes);
            return merged;
        }
        auto* member = static_cast<Graph*>(object);
        member->UpdateLayout();
        const double factor = member->GetSizeFactor();
        // A scatter matrix or lower triangle only makes sense whole.
        if (!member->IsMultiple() || (member->GetAttributes()->Pair(0).flags & 0x20)) {
            AddWholeCopy(merged, *member, factor);
            continue;
        }
        for (int n = 0; n < member->GetChildCount(); ++n) {
            Graph* child = GraphObject::CastToGraph(member->GetChild(n));
            if (!child) continue;
            Graph* copy = GraphObject::CastToGraph(child->CloneInto(merged));
            FixSize(copy, factor);
            merged->AddChild(copy);
        }
    }
    merged->GetAttributes()->attributeFlags &= static_cast<uint16_t>(~kAutoSizeBit);
    Graph::ArrangeMultiple(merged, -1);
    return merged;
}
