// Counts the tasks currently running inside the replacement loader, so the
// command does not end (and get unloaded) while one is still in its code.
// Inline, so the replacement raises and lowers the count in its own body.
#pragma once

extern "C" int callersInside;

inline void EnterReplacement()
{
    __atomic_add_fetch(&callersInside, 1, __ATOMIC_SEQ_CST);
}

inline void LeaveReplacement()
{
    __atomic_sub_fetch(&callersInside, 1, __ATOMIC_SEQ_CST);
}

inline int CallersInside()
{
    return __atomic_load_n(&callersInside, __ATOMIC_SEQ_CST);
}
