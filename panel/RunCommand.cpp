#include "panel/RunCommand.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void run_cmd(const char* command)
{
    pid_t child = 0;
    char sh[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, const_cast<char*>(command), nullptr};
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
        return;
    int status = 0;
    // A signal arriving while we wait (the device's timers, a debugger) interrupts
    // the wait without ending the child: wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            return;
        }
    }
}
