// The graph attribute sets that named objects keep in their headers. The
// graph layer registers how a set is made from the program's defaults and
// destroyed; until then objects have no attribute sets.
#pragma once

class GrAttributes;

struct GraphAttributesAccess {
    // A new copy of the program's default attribute set.
    GrAttributes* (*CopyDefault)() = nullptr;
    // Sets the type word and flag word of the set's first graph.
    void (*SetFirstGraphType)(GrAttributes* attributes, int typeWord, int flagWord) = nullptr;
    void (*Delete)(GrAttributes* attributes) = nullptr;
};
void RegisterGraphAttributesAccess(const GraphAttributesAccess& access);
const GraphAttributesAccess& GetGraphAttributesAccess();

// Null without a registered maker.
GrAttributes* CopyDefaultGraphAttributes();
// Null is ignored.
void DeleteGraphAttributes(GrAttributes* attributes);
