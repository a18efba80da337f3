// The registration of the model's window hook.
#include "model/model_window_access.h"

namespace {

ModelWindowAccess& Access() {
    static ModelWindowAccess access;
    return access;
}

}  // namespace

void RegisterModelWindowAccess(const ModelWindowAccess& access) { Access() = access; }
const ModelWindowAccess& GetModelWindowAccess() { return Access(); }
