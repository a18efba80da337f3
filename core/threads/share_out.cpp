/*
 * Counts the bits of the affinity mask; a failed query gives 1.
 */
#include "core/threads/share_out.h"

#include <sched.h>

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}
