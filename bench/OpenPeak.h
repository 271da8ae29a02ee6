// The peak memory of a process that only opens a drawing: the benchmark runs
// itself again as that process.
#pragma once

#include <string>

// In the process started by `OpenInFreshProcess`: opens the file it names,
// prints its peak resident memory and the time of the read, and ends the
// process. Elsewhere it returns at once. Call it first in main.
void RunAsOpenOnlyProcess();

// Starts this program again to open `path` alone; the peak resident memory
// in KiB of that process (-1 when it failed) and the time of its read in ms.
long OpenInFreshProcess(const std::string& path, double* ms);
