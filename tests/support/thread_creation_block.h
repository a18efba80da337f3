// Makes thread creation fail in the calling process, as when the system's
// limit of threads is reached, whoever the user (a limit of processes does
// not bind root): for the child of a death test, since it cannot be undone.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

#if defined(__x86_64__)
#define OSTREL_THREAD_BLOCK_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define OSTREL_THREAD_BLOCK_ARCH AUDIT_ARCH_AARCH64
#endif

// From now on clone3, and clone with CLONE_THREAD, fail with EAGAIN, so
// that pthread_create does; processes may still fork. False where the
// filter cannot be installed (another architecture, no seccomp).
inline bool BlockThreadCreation() {
#if defined(OSTREL_THREAD_BLOCK_ARCH) && defined(__NR_clone3)
    const unsigned int refuse = SECCOMP_RET_ERRNO | static_cast<unsigned int>(EAGAIN);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, OSTREL_THREAD_BLOCK_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        // The low word of clone's flags.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}
