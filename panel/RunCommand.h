#pragma once
// Runs a shell command line ("/bin/sh -c COMMAND", with this process's environment)
// and blocks until it ends. A command that cannot start is ignored; a failed wait is
// printed with the prefix "waitpid".

void run_cmd(const char* command);
