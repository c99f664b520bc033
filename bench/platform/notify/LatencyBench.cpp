// Post-to-callback latency of system-wide notifications across processes: this
// process posts "ping", a peer process answers each with "pong", and the time until
// the "pong" callback runs on this process's main run loop is one round trip, that
// is two posts and two callbacks. Real clock, real bus.

#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace {

struct Peer {
    pid_t pid = -1;
    int stdinFd = -1;
};

// Starts the echoing peer and waits for its "ready" line.
Peer startPeer(const std::string& root)
{
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string args[] = {NOTIFY_PEER_PATH, root, "echo", "ping", "pong"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), nullptr};
    Peer peer;
    int r = ::posix_spawn(&peer.pid, NOTIFY_PEER_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (r != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return {};
    }
    peer.stdinFd = in[1];
    char buffer[16];
    ssize_t n = ::read(out[0], buffer, sizeof buffer); // "ready\n" once it listens
    ::close(out[0]);
    if (n <= 0)
        peer.pid = -1;
    return peer;
}

void CrossProcessRoundTrip(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nivora-bench-XXXXXX").string();
    const std::string root = ::mkdtemp(pattern.data());
    nv::devicefs::setRoot(root);
    auto bus = nv::notify::startBus();
    if (!bus) {
        state.SkipWithError(bus.error().message.c_str());
        return;
    }
    Peer peer = startPeer(root);
    auto& center = nv::notify::DarwinNotifyCenter::shared();
    bool answered = false;
    auto added = center.addObserver(&answered, "pong", [&](const std::string&) { answered = true; });
    NSRunLoop& loop = NSRunLoop::mainRunLoop();

    if (peer.pid < 0 || !added) {
        state.SkipWithError("the peer or the observer could not start");
    } else {
        for (auto _ : state) {
            answered = false;
            (void)center.post("ping");
            while (!answered)
                loop.runOnce(NSRunLoop::Wait::ForWork);
        }
        // Seconds per post-to-callback leg (half a round trip), shown with an SI prefix.
        state.counters["post_to_callback"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    center.removeEveryObserver(&answered);
    center.disconnect();
    if (peer.pid > 0) {
        ::close(peer.stdinFd);
        ::waitpid(peer.pid, nullptr, 0);
    }
    (void)nv::notify::stopBus();
    std::filesystem::remove_all(root);
}
BENCHMARK(CrossProcessRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
