// The registrations of the hooks through which the object base reaches the
// workfile, graph and window layers above it.
#include "core/objects/current_page.h"
#include "core/objects/graph_attributes_access.h"
#include "core/objects/view_object.h"

namespace {

CurrentPageAccess currentPageAccess;
GraphAttributesAccess graphAttributesAccess;
ViewPaneAccess viewPaneAccess;

}  // namespace

void RegisterCurrentPageAccess(const CurrentPageAccess& access) { currentPageAccess = access; }
const CurrentPageAccess& GetCurrentPageAccess() { return currentPageAccess; }

viewObject* GetCurrentPage() {
    return currentPageAccess.GetCurrentPage ? currentPageAccess.GetCurrentPage() : nullptr;
}

void SetCurrentPage(viewObject* page) {
    if (currentPageAccess.SetCurrentPage) currentPageAccess.SetCurrentPage(page);
}

void RegisterGraphAttributesAccess(const GraphAttributesAccess& access) { graphAttributesAccess = access; }
const GraphAttributesAccess& GetGraphAttributesAccess() { return graphAttributesAccess; }

GrAttributes* CopyDefaultGraphAttributes() {
    return graphAttributesAccess.CopyDefault ? graphAttributesAccess.CopyDefault() : nullptr;
}

void DeleteGraphAttributes(GrAttributes* attributes) {
    if (attributes && graphAttributesAccess.Delete) graphAttributesAccess.Delete(attributes);
}

void RegisterViewPaneAccess(const ViewPaneAccess& access) { viewPaneAccess = access; }
const ViewPaneAccess& GetViewPaneAccess() { return viewPaneAccess; }
