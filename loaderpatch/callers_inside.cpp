/*
 * Holds the one shared count of tasks inside the replacement; it starts at zero.
 */
#include "callers_inside.h"

int callersInside;
