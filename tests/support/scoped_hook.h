// A hook registered for one scope: the constructor registers the hook given
// and keeps the one registered before; the destructor registers that one
// again, so that no test leaves its fake behind for the next.
//
//     ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(fake);
#pragma once

#include <type_traits>

template <auto Register, auto Get>
class ScopedHook {
public:
    using Hook = std::remove_cvref_t<decltype(Get())>;

    explicit ScopedHook(const Hook& hook) : previous_(Get()) { Register(hook); }
    ~ScopedHook() { Register(previous_); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook previous_;
};
