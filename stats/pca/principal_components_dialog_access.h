// The dialogs of principal components that the window kit builds: the
// "Principal Components" sheet of PCOMP and MAKEPCOMP and the eigen
// decomposition dialog of symmetric matrices. Until the kit registers
// them, the views compute what they were given.
#pragma once

class PrCompTran;

struct PrincipalComponentsDialogAccess {
    // Edits the record in the eigen decomposition dialog; 1 on OK.
    int (*RunEigenDialog)(PrCompTran& record) = nullptr;
    // Edits the record in the sheet (its pages by the record's mode); 1 on
    // OK.
    int (*RunSheet)(PrCompTran& record) = nullptr;
};
void RegisterPrincipalComponentsDialogAccess(const PrincipalComponentsDialogAccess& access);
const PrincipalComponentsDialogAccess& GetPrincipalComponentsDialogAccess();
