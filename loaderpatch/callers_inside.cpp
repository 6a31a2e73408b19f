#include "callers_inside.h"

static int callersInside;

void EnterReplacement()
{
    __atomic_add_fetch(&callersInside, 1, __ATOMIC_SEQ_CST);
}

void LeaveReplacement()
{
    __atomic_sub_fetch(&callersInside, 1, __ATOMIC_SEQ_CST);
}

int CallersInside()
{
    return __atomic_load_n(&callersInside, __ATOMIC_SEQ_CST);
}
