#pragma once
// The command-line side of the program: `quorx-archive export ...`, and
// --help / --version. It runs before, and instead of, the window: no
// single-instance check, no window, no display needed.

// True when argv asks for the command-line side.
bool IsCommandLineRun(int argc, char** argv);
// Runs it; the result is the process's exit status.
int runExport(int argc, char** argv);
