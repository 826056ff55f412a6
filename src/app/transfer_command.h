#pragma once

#include "app/options.h"

// `sideslip --export FILE` and `sideslip --import FILE`: the progress of the data folder into
// one file, or back from one. Prints what was done (or why nothing was) and returns the exit
// status: 0 done, 1 refused or failed.
int RunTransferCommand(const LaunchOptions& options);
