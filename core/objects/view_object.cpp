// Construction and destruction of viewObject.
#include "core/objects/view_object.h"

viewObject::viewObject(size_t classDataBytes) : nobject(classDataBytes) {}

viewObject::~viewObject() {
    const ViewPaneAccess& panes = GetViewPaneAccess();
    if (pane_ && panes.ForgetViewIfCurrent) panes.ForgetViewIfCurrent(pane_, this);
}
