// Writers killed part-way: a child process saves numbered changes one after another
// (settings, template-library boards, a slot, per-contact call boards) and reports
// each finished save over a pipe; the test kills it with SIGKILL at a random moment
// within a save, then reads the files. Each file must read, hold every save that was
// reported, and at most the one save in progress besides. Then a new writer goes on
// from there. NIVORA_KILLS sets the number of kills per writer (150 by default).

#include "model/BoardFiles.h"
#include "model/MMLocalSettingManager.h"
#include "model/ScreenSlots.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr std::string_view kPreferences = "/var/mobile/Library/Preferences";

std::string numbered(std::string_view prefix, int number)
{
    std::string text(prefix);
    text.append(std::to_string(number));
    return text;
}

UIBoardModel board(int number, std::string name)
{
    UIBoardModel model;
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "6F9619FF-8B86-4D01-B42D-%012d", number);
    model.uuid = uuid;
    model.name = std::move(name);
    model.alpha = "1.0";
    return model;
}

struct Writer {
    const char* name;
    std::string_view file;
    std::function<void(int)> save;      // the save numbered n (from 1)
    std::function<int()> savesHeld;     // how many saves, from 1 on, the files hold
};

const Writer kWriters[] = {
    {"settings", MMLocalSettingManager::kSettingsFile,
     [](int n) { MMLocalSettingManager::shared().saveValue(numbered("v", n), numbered("k", n)); },
     [] {
         int n = 0;
         while (MMLocalSettingManager::shared().getValueForKey(numbered("k", n + 1)) == numbered("v", n + 1))
             ++n;
         return n;
     }},
    {"template library", nivora::boardfiles::kTemplateLibrary,
     [](int n) { UIToolManager::updateUIBoardModel(board(n, numbered("b", n))); },
     [] {
         std::vector<bool> held;
         for (const auto& saved : UIToolManager::getUIBoardModels()) {
             const int n = std::atoi(saved->name.value_or("b0").c_str() + 1);
             if (n > 0) {
                 held.resize(std::max<size_t>(held.size(), static_cast<size_t>(n) + 1));
                 held[static_cast<size_t>(n)] = true;
             }
         }
         int n = 0;
         while (static_cast<size_t>(n + 1) < held.size() && held[static_cast<size_t>(n + 1)])
             ++n;
         return n;
     }},
    {"home slot", nivora::screenSlot(UIBoardSlotHome).boardFile,
     [](int n) { UIToolManager::applyUIBoardModel(board(n, numbered("b", n)), UIBoardSlotHome); },
     [] {
         auto held = UIToolManager::getHomeModel();
         return held && held->name ? std::atoi(held->name->c_str() + 1) : 0;
     }},
    {"contact call boards", nivora::boardfiles::kContactBoards,
     [](int n) { UIToolManager::saveModelForContact(board(n, numbered("1380013", n)), true); },
     [] {
         int n = 0;
         while (true) {
             auto held = UIToolManager::getModelForContact(numbered("1380013", n + 1), true);
             if (!held || !held->isValid())
                 return n;
             ++n;
         }
     }},
};

void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.name;
}

int killsPerWriter()
{
    const char* configured = std::getenv("NIVORA_KILLS");
    return configured ? std::max(1, std::atoi(configured)) : 150;
}

// Removes the temporary files that a write killed part-way left beside the device's
// files (the files themselves are untouched by them), and counts them.
int clearLeftoverTemporaries()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(nv::devicefs::resolve(kPreferences))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') && !name.ends_with(".lock")) {
            std::filesystem::remove(entry.path());
            ++count;
        }
    }
    return count;
}

class KilledWriter : public nivora::test::ModelTest, public testing::WithParamInterface<Writer> {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        NivoraSetDeliverable(NivoraDeliverable::panel);
    }

    // Starts a writer that saves from `first` on, reporting each finished save.
    pid_t startWriter(int first, int reportFd)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int n = first;; ++n) {
                GetParam().save(n);
                if (::write(reportFd, &n, sizeof n) != sizeof n)
                    _exit(1);
            }
        }
        return child;
    }
};

TEST_P(KilledWriter, EveryReportedSaveSurvivesAndNoFileIsTorn)
{
    const Writer& writer = GetParam();
    // How long one save takes here, so that kills fall within saves.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimed = 10;
    for (int n = 1; n <= kTimed; ++n)
        writer.save(n);
    const auto perSave = (std::chrono::steady_clock::now() - start) / kTimed;
    ASSERT_EQ(writer.savesHeld(), kTimed);

    std::mt19937 random(20261214);
    int held = kTimed;
    int midWrite = 0;
    const int kills = killsPerWriter();
    for (int kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = startWriter(held + 1, report[1]);
        ASSERT_GT(child, 0);
        ::close(report[1]);
        int reported = held;
        // After the first finished save, wait a random part of two saves' time.
        ASSERT_EQ(::read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        const auto until = std::chrono::steady_clock::now()
            + std::uniform_int_distribution<long>(0, 2 * perSave.count())(random) * decltype(perSave)(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int n; ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
            reported = n;
        ::close(report[0]);

        ASSERT_TRUE(nv::plist::readFile(writer.file)) << writer.name << ": unreadable after kill " << kill;
        const int now = writer.savesHeld();
        ASSERT_TRUE(now == reported || now == reported + 1)
            << writer.name << ": " << reported << " saves reported, the files hold " << now << " (kill " << kill << ")";
        midWrite += clearLeftoverTemporaries() > 0;
        held = now;
    }
    std::printf("%s: %d kills, %d landed while a temporary file was being written, %d saves held\n", writer.name,
                kills, midWrite, held);
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledWriter, testing::ValuesIn(kWriters), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

} // namespace
