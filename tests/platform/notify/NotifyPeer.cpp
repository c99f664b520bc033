// A second process on the device's notification bus, for tests and benchmarks.
//   notify_peer ROOT post NAME...      posts each name, then exits
//   notify_peer ROOT echo PING PONG    posts PONG for every PING, printing "ready"
//                                      once it listens; runs until stdin closes

#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/notify/DarwinNotifyCenter.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: notify_peer ROOT post NAME... | ROOT echo PING PONG\n");
        return 2;
    }
    nv::devicefs::setRoot(argv[1]);
    auto& center = nv::notify::DarwinNotifyCenter::shared();
    const std::string mode = argv[2];
    if (mode == "post") {
        for (int i = 3; i < argc; ++i) {
            if (auto posted = center.post(argv[i]); !posted) {
                std::fprintf(stderr, "%s\n", posted.error().message.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (mode == "echo" && argc == 5) {
        const std::string pong = argv[4];
        auto added = center.addObserver(&center, argv[3], [&](const std::string&) { (void)center.post(pong); });
        if (!added) {
            std::fprintf(stderr, "%s\n", added.error().message.c_str());
            return 1;
        }
        NSRunLoop& loop = NSRunLoop::mainRunLoop();
        // The parent closes our stdin to end us.
        loop.addFileDescriptor(0, [] { return short(POLLIN); }, [&](short) {
            char c;
            if (::read(0, &c, 1) <= 0)
                loop.stop();
        });
        std::printf("ready\n");
        std::fflush(stdout);
        loop.run();
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
