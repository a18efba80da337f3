// The records of the model's dialogs and the hook through which the window
// kit runs them.
#pragma once

#include <string>

// The merge dialog's choice of source and its name or path.
constexpr int kMergeFromObject = 0;
constexpr int kMergeFromTextFile = 5;
struct ModelMergeRecord {
    // kMergeFromObject, kMergeFromTextFile, or one of the database files
    // the dialog lists but does not offer (1 to 4).
    int source = kMergeFromObject;
    std::string name;  // at most 128 characters
};

class Model;
struct ModOutputRequest;

// RunMergeDialog: 1 on OK with the record edited, 0 on Cancel (the record
// unchanged). RunSeriesSelectDialog: the "Select Series" dialog on a
// request of the selection mode (types, variables, class, statistic) with
// the model's scenarios; 1 on OK with the request edited, 0 on Cancel.
struct ModelDialogAccess {
    int (*RunMergeDialog)(ModelMergeRecord& record) = nullptr;
    int (*RunSeriesSelectDialog)(const Model& model, ModOutputRequest& request) = nullptr;
};
void RegisterModelDialogAccess(const ModelDialogAccess& access);
const ModelDialogAccess& GetModelDialogAccess();
