// The dialogs of principal components that the window kit builds: for now
// the eigen decomposition dialog of symmetric matrices. Until the kit
// registers it, the eigen view computes what it was given.
#pragma once

class PrCompTran;

struct PrincipalComponentsDialogAccess {
    // Edits the record in the eigen decomposition dialog; 1 on OK.
    int (*RunEigenDialog)(PrCompTran& record) = nullptr;
};
void RegisterPrincipalComponentsDialogAccess(const PrincipalComponentsDialogAccess& access);
const PrincipalComponentsDialogAccess& GetPrincipalComponentsDialogAccess();
