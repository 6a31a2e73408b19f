// Counts the tasks currently running inside the replacement loader, so the
// command does not end (and get unloaded) while one is still in its code.
#pragma once

void EnterReplacement();
void LeaveReplacement();
int CallersInside();
