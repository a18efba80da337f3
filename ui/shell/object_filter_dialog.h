// ObFilterDialog, the object filter of a workfile window's display and of
// the selections by filter: a name filter, the categories of types, and
// the description filter and further options that only databases use.
#pragma once

#include "core/objects/object_filter.h"
#include "ui/kit/dialog.h"

class ObFilterDialog : public TDialog {
public:
    // Over the filter's dialog record (not owned), which OK leaves holding
    // the user's choices; template "OBJ_FILTER".
    explicit ObFilterDialog(ObFilterDialogData* data, const char* templateName = "OBJ_FILTER");
    bool DoDataExchange(bool save) override;

private:
    ObFilterDialogData* data_;
};

// The runner of "OBJ_FILTER": kDialogOk after OK, kDialogCancel otherwise.
int RunObjectFilterDialog(ObjectFilterRecord& record);
