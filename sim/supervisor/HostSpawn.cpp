/*
 * Turns a SpawnRequest into a running child process, and puts the end of a process into words.
 * spawnDeviceProcess builds the environment and argument arrays, lists the descriptor, folder and
 * signal set-up the child goes through before its program starts, and hands it all to posix_spawn.
 * describeEnd stands apart from it and shares no state.
 */
#include "sim/supervisor/HostSpawn.h"

#include "platform/system/DeviceFileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <cstring>
#include <map>

extern char** environ;

namespace nv::sim {

Result<pid_t> spawnDeviceProcess(const SpawnRequest& request)
{
    // Keyed by name, so a requested variable replaces the inherited one instead of appearing twice
    // in the child's environment.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : request.environment)
        variables[name] = value;
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : variables)
        environmentTexts.push_back(name + "=" + value);
    // The pointers lead into environmentTexts, so that vector must be complete first: growing it
    // later would move the strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& text : environmentTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    std::vector<std::string> argumentTexts{request.name};
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (auto& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const std::string log = devicefs::resolve("/var/log/" + request.name + ".log").string();
    // The child runs these in the order added: standard error is copied from descriptor 1 after
    // the log is open there, and closing everything from 3 up comes last.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, devicefs::root().c_str());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD, SIGPIPE})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    int r = ::posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (r != 0)
        return Error{"cannot start " + request.program.string() + ": " + std::strerror(r)};
    return pid;
}

std::string describeEnd(int code, int status)
{
    // The meaning of status depends on code: an exit status for CLD_EXITED, otherwise a signal
    // number, so 11 reads "killed by signal 11 (SEGV)".
    if (code == CLD_EXITED)
        return "exit status " + std::to_string(status);
    const char* name = ::sigabbrev_np(status);
    return "killed by signal " + std::to_string(status) + (name ? std::string(" (") + name + ")" : std::string());
}

} // namespace nv::sim
