// The child run of the start benchmark: one start of the program in a fresh process.
#pragma once

// Starts the program headless on the location of the device folder, as a user start does, up
// to the first screen painted, and prints the milliseconds that took; with `floorOnly` only
// opens and reads the location with its totals, which any start must do. Returns 0 when the
// location was opened.
int StartChild(const char* deviceFolder, bool floorOnly);
