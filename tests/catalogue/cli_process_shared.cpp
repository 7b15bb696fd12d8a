// The command-line tests' process runner, compiled into this test program as well.
#include "cli/cli_process.cpp"  // NOLINT(bugprone-suspicious-include)
