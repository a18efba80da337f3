// The registration of the front end's services to the output library.
#include "output/output_front_end_access.h"

namespace {

OutputFrontEndAccess& FrontEnd() {
    static OutputFrontEndAccess access;
    return access;
}

}  // namespace

void RegisterOutputFrontEndAccess(const OutputFrontEndAccess& access) { FrontEnd() = access; }
const OutputFrontEndAccess& GetOutputFrontEndAccess() { return FrontEnd(); }
