/*
 * Exercises the device services on a fresh device folder: battery, contacts, URL opening, photo
 * catalogue, start date and system sounds. Many tests write through a service's own functions and
 * read the result back; others put raw lines into the service's text file to pin down how
 * hand-edited or damaged content is read. The fixtures derive from or alias DeviceRootTest, so
 * what a service stores in the folder goes away with it. The battery monitoring switch is turned
 * off separately after each battery test.
 */
#include "platform/device/Battery.h"
#include "platform/device/CNContactStore.h"
#include "platform/device/DeviceDate.h"
#include "platform/device/DeviceTextFile.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/device/Privacy.h"
#include "platform/device/SystemSounds.h"
#include "platform/device/URLOpening.h"
#include "tests/support/DeviceFolder.h"

#include <fstream>

namespace {

using namespace nv::device;

class Battery : public nv::test::DeviceRootTest {
protected:
    void TearDown() override
    {
        // One test switches monitoring on, and that same test expects it to be off when it starts,
        // so a repeated run depends on this reset. The base TearDown has to be called by hand
        // because this override replaces it, and without it the folder would stay behind.
        setBatteryMonitoringEnabled(false);
        DeviceRootTest::TearDown();
    }
};

TEST_F(Battery, ANewDeviceIsFullyChargedAndUnplugged)
{
    // Nothing has been written to the empty folder yet, so these values are the reader's defaults.
    const BatteryStatus status = readBatteryStatus();
    EXPECT_EQ(status.state, UIDeviceBatteryStateUnplugged);
    EXPECT_EQ(status.level, 100);
    EXPECT_FALSE(status.adapter);
}

TEST_F(Battery, StatusRoundTripsThroughTheDeviceFile)
{
    ASSERT_TRUE(writeBatteryStatus({UIDeviceBatteryStateCharging, 37, wirelessAdapter()}));
    const BatteryStatus status = readBatteryStatus();
    EXPECT_EQ(status.state, UIDeviceBatteryStateCharging);
    EXPECT_EQ(status.level, 37);
    ASSERT_TRUE(status.adapter);
    // The word "baseline" tells the two adapters apart: the wireless one's description contains it
    // and the cable one's does not.
    EXPECT_NE(status.adapter->description.find("baseline"), std::string::npos);
    EXPECT_TRUE(status.adapter->isWireless);
    EXPECT_GT(status.adapter->current, 0);

    // Writing without an adapter must replace the earlier status completely. If the adapter
    // entries of the first write survived, the read below would still report one.
    ASSERT_TRUE(writeBatteryStatus({UIDeviceBatteryStateUnplugged, 36, std::nullopt}));
    EXPECT_FALSE(readBatteryStatus().adapter);
}

TEST_F(Battery, AHandWrittenFileIsReadByTheSharedNumberRules)
{
    // Each line is a key, a tab and a value. Numbers are taken from the leading part of the value:
    // "+57" gives 57, "1.5e3" gives 1500, and " 15W" gives 15 because the space before and the
    // unit after are ignored.
    ASSERT_TRUE(writeLines(kBatteryPath, {"state\tcharging", "level\t+57", "adapter.current\t1.5e3",
                                          "adapter.description\tdesk stand", "adapter.wireless\tYES",
                                          "adapter.watts\t 15W"}));
    const BatteryStatus status = readBatteryStatus();
    EXPECT_EQ(status.state, UIDeviceBatteryStateCharging);
    EXPECT_EQ(status.level, 57);
    ASSERT_TRUE(status.adapter);
    EXPECT_EQ(status.adapter->current, 1500);
    EXPECT_TRUE(status.adapter->isWireless);
    EXPECT_EQ(status.adapter->watts, 15);

    // The level entry exists but holds no number, so it reads as 0 and not as the 100 that a
    // device without a status reports.
    ASSERT_TRUE(writeLines(kBatteryPath, {"state\tunplugged", "level\tabout half"}));
    EXPECT_EQ(readBatteryStatus().level, 0) << "no leading number reads as 0";
}

TEST_F(Battery, StateIsUnknownUntilMonitoringIsOn)
{
    // The stored status is full from the start, yet the getters answer unknown and -1 until
    // monitoring is on. After that the stored percentage is returned as a fraction, so 100 becomes
    // 1.0.
    ASSERT_TRUE(writeBatteryStatus({UIDeviceBatteryStateFull, 100, cableAdapter()}));
    EXPECT_EQ(batteryState(), UIDeviceBatteryStateUnknown);
    EXPECT_EQ(batteryLevel(), -1.0f);
    setBatteryMonitoringEnabled(true);
    EXPECT_EQ(batteryState(), UIDeviceBatteryStateFull);
    EXPECT_EQ(batteryLevel(), 1.0f);
}

TEST_F(Battery, InformationDictionaryCarriesTheAdapterOnlyWhileCharging)
{
    // The status is passed in directly, so this test needs neither the status file nor the
    // monitoring switch.
    const auto charging = batteryInformation({UIDeviceBatteryStateCharging, 42, wirelessAdapter()});
    EXPECT_EQ(*charging.find("CurrentCapacity")->integer(), 42);
    const nv::plist::Dictionary* adapter = charging.find("AdapterDetails")->dictionary();
    ASSERT_NE(adapter, nullptr);
    EXPECT_GT(*adapter->find("Current")->integer(), 0);
    EXPECT_NE(adapter->find("Description")->string()->find("baseline"), std::string::npos);
    EXPECT_TRUE(*adapter->find("IsWireless")->boolean());
    EXPECT_GT(*adapter->find("Watts")->integer(), 0);

    const auto cable = batteryInformation({UIDeviceBatteryStateCharging, 42, cableAdapter()});
    EXPECT_EQ(cable.find("AdapterDetails")->dictionary()->find("Description")->string()->find("baseline"), std::string::npos);
    EXPECT_FALSE(batteryInformation({UIDeviceBatteryStateUnplugged, 80, std::nullopt}).contains("AdapterDetails"));
}

TEST_F(Battery, ImpossibleValuesAreRefused)
{
    // The level is a percentage, and 101 is just past its upper end.
    EXPECT_FALSE(writeBatteryStatus({UIDeviceBatteryStateCharging, 101, cableAdapter()}));
    PowerAdapter odd = cableAdapter();
    // The status is stored as one entry per line, so a line break inside the description would cut
    // the value in two.
    odd.description = "two\nlines";
    EXPECT_FALSE(writeBatteryStatus({UIDeviceBatteryStateCharging, 50, odd}));
    EXPECT_EQ(readBatteryStatus().level, 100); // nothing was written
}

class Contacts : public nv::test::DeviceRootTest {
protected:
    // Runs an enumeration to its end, since the callback leaves the stop flag alone, and returns
    // the contacts in the order they arrived. Pass refused to learn whether the call itself
    // failed, which an empty vector alone cannot tell from an empty store.
    static std::vector<CNContact> enumerate(const CNContactFetchRequest& request, bool* refused = nullptr)
    {
        std::vector<CNContact> seen;
        auto result = CNContactStore().enumerateContactsWithFetchRequest(
            request, [&](const CNContact& contact, bool*) { seen.push_back(contact); });
        if (refused)
            *refused = !result;
        return seen;
    }
    static CNContactFetchRequest allKeys()
    {
        return {{CNContactGivenNameKey, CNContactMiddleNameKey, CNContactFamilyNameKey, CNContactPhoneNumbersKey}};
    }
};

TEST_F(Contacts, EnumeratesInStoreOrderWithTheRequestedKeysOnly)
{
    ASSERT_TRUE(CNContactStore::addContact({"三", "", "张", {{CNLabelPhoneNumberMobile, {"+86 (138) 0013-8000"}}}}));
    // A contact with every field empty is still stored and keeps its place, so three contacts come
    // back and the middle one is blank.
    ASSERT_TRUE(CNContactStore::addContact({"", "", "", {}}));
    ASSERT_TRUE(CNContactStore::addContact({"Ann", "B", "Lee", {{"", {"1"}}, {"", {"22"}}}}));

    auto all = enumerate(allKeys());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].familyName, "张");
    EXPECT_EQ(all[0].phoneNumbers.at(0).value.stringValue, "+86 (138) 0013-8000");
    EXPECT_TRUE(all[1].givenName.empty() && all[1].phoneNumbers.empty());
    EXPECT_EQ(all[2].middleName, "B");
    ASSERT_EQ(all[2].phoneNumbers.size(), 2u);

    // Fields that were not requested come back empty even though the store has them: Ann keeps her
    // given name but loses "Lee" and both numbers.
    auto namesOnly = enumerate({{CNContactGivenNameKey}});
    EXPECT_EQ(namesOnly[2].givenName, "Ann");
    EXPECT_TRUE(namesOnly[2].familyName.empty());
    EXPECT_TRUE(namesOnly[2].phoneNumbers.empty());

    // Setting the stop flag in the first callback ends the walk, so three stored contacts give one
    // call. Stopping early still counts as success.
    int calls = 0;
    ASSERT_TRUE(CNContactStore().enumerateContactsWithFetchRequest(allKeys(), [&](const CNContact&, bool* stop) {
        ++calls;
        *stop = true;
    }));
    EXPECT_EQ(calls, 1);
}

TEST_F(Contacts, RefusedAccessGivesNoContacts)
{
    // The contact is stored before access is refused, so the empty result below comes from the
    // refusal and not from an empty store.
    ASSERT_TRUE(CNContactStore::addContact({"Ann", "", "Lee", {}}));
    ASSERT_TRUE(setPrivacyAnswer(PrivacyService::Contacts, PrivacyAnswer::Refused));
    EXPECT_EQ(CNContactStore::authorizationStatusForEntityType(CNEntityTypeContacts), CNAuthorizationStatusDenied);
    bool refused = false;
    EXPECT_TRUE(enumerate(allKeys(), &refused).empty());
    EXPECT_TRUE(refused);
    // Starts as true so that the check fails if the callback is not run. The answer has to arrive
    // before the request returns, because it is read on the next line.
    bool granted = true;
    CNContactStore().requestAccessForEntityType(CNEntityTypeContacts, [&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted);
    // Photos keep their own answer.
    EXPECT_EQ(privacyAnswer(PrivacyService::Photos), PrivacyAnswer::Allowed);
}

TEST_F(Contacts, AFieldWithALineBreakIsRefused)
{
    EXPECT_FALSE(CNContactStore::addContact({"Ann\nEve", "", "", {}}));
    // A tab is refused like a line break, and in a phone number as well as in a name. Neither
    // refused contact leaves anything in the store.
    EXPECT_FALSE(CNContactStore::addContact({"Ann", "", "", {{"", {"1\t2"}}}}));
    EXPECT_TRUE(enumerate(allKeys()).empty());
}

using URLOpening = nv::test::DeviceRootTest;

TEST_F(URLOpening, OnlyInstalledSchemesOpenAndEachOpeningIsRecorded)
{
    auto web = NSURL::URLWithString("https://example.invalid/tutorial");
    auto qq = NSURL::URLWithString("mqqapi://card/show_pslcard?uin=1");
    // With no schemes set yet, https can be opened and mqqapi cannot.
    EXPECT_TRUE(canOpenURL(*web));
    EXPECT_FALSE(canOpenURL(*qq));
    EXPECT_FALSE(openURL(*qq));
    // A relative URL has no scheme to look up, so it cannot be opened.
    EXPECT_FALSE(canOpenURL(*NSURL::URLWithString("relative/path")));

    // Schemes are matched without regard to case: the upper-case entry makes the lower-case mqqapi
    // URL openable.
    ASSERT_TRUE(setOpenableSchemes({"https", "MQQAPI"}));
    EXPECT_TRUE(canOpenURL(*qq));
    EXPECT_TRUE(openURL(*qq));
    EXPECT_TRUE(openURL(*web));
    EXPECT_FALSE(openURL(*NSURL::URLWithString("tel:10086")));
    // Only successful openings are recorded, in call order. The tel URL and the first, refused
    // attempt at the mqqapi URL are absent.
    EXPECT_EQ(openedURLs(), (std::vector<std::string>{qq->absoluteString(), web->absoluteString()}));

    EXPECT_FALSE(setOpenableSchemes({"bad scheme"}));
}

using PhotoCatalogue = nv::test::DeviceRootTest;

TEST_F(PhotoCatalogue, AssetsKeepLibraryOrderAndTheirStorage)
{
    EXPECT_TRUE(readPhotoCatalogue().empty());
    auto first = addToPhotoCatalogue(PhotoKind::Video, "/var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4", PhotoStorage::OnDevice);
    auto second = addToPhotoCatalogue(PhotoKind::Image, "/var/mobile/Media/DCIM/100APPLE/IMG_0002.JPG", PhotoStorage::OnDevice);
    // The space in the file name checks that a path is read back whole and not cut at white space.
    auto third = addToPhotoCatalogue(PhotoKind::Video, "/var/mobile/Media/DCIM/100APPLE/IMG 0003.MP4", PhotoStorage::CloudOnly);
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first->identifier, third->identifier);

    // A damaged line is skipped, the rest stays readable.
    ASSERT_TRUE(appendLine(kPhotoCataloguePath, "garbage without fields"));
    const auto records = readPhotoCatalogue();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].identifier, first->identifier);
    EXPECT_EQ(records[1].kind, PhotoKind::Image);
    EXPECT_EQ(records[2].storage, PhotoStorage::CloudOnly);
    EXPECT_EQ(records[2].path, "/var/mobile/Media/DCIM/100APPLE/IMG 0003.MP4");

    // A path must be absolute and must not contain a tab; otherwise no record is returned.
    EXPECT_FALSE(addToPhotoCatalogue(PhotoKind::Video, "relative.mp4", PhotoStorage::OnDevice));
    EXPECT_FALSE(addToPhotoCatalogue(PhotoKind::Video, "/a\tb.mp4", PhotoStorage::OnDevice));
}

} // namespace

namespace {

using DeviceDate = nv::test::DeviceRootTest;

TEST_F(DeviceDate, TheStartDateIsStoredOnceAndAStoredOneIsKept)
{
    EXPECT_EQ(formatWallTime(*startDate()), kDefaultStartDate) << "a device without one starts at the default";
    ASSERT_TRUE(keepStartDate().ok());
    EXPECT_EQ(readLines(kStartDatePath), std::vector<std::string>{std::string(kDefaultStartDate)});

    // Replaces the stored default with another date, which the next keepStartDate must leave
    // alone. 2024 is a leap year, so 29 February is valid, and two seconds after 23:59:58 the date
    // rolls over to 1 March. Had the default been written again, the fields below would not match.
    ASSERT_TRUE(writeLines(kStartDatePath, {"2024-02-29 23:59:58"}).ok());
    ASSERT_TRUE(keepStartDate().ok());
    const CalendarDate date = calendarDate(*startDate() + 2);
    EXPECT_EQ((std::vector<int>{date.year, date.month, date.day, date.hour, date.minute, date.second, date.weekday}),
              (std::vector<int>{2024, 3, 1, 0, 0, 0, 5})) << "two seconds later it is Friday, the first of March";

    // An unreadable date is an error and does not fall back to the default. The message names the
    // file, so that whoever edited it can find it.
    ASSERT_TRUE(writeLines(kStartDatePath, {"tomorrow"}).ok());
    ASSERT_FALSE(startDate().ok());
    EXPECT_NE(startDate().error().message.find(kStartDatePath), std::string::npos) << startDate().error().message;
}

TEST(WallTime, OnlyDatesOfTheCalendarInTheOneFormatParse)
{
    // The cases are an empty text, a day February does not have, an hour past 23, a missing time,
    // a trailing space and the wrong separators. Parsing is therefore strict about the whole text
    // as well as about the ranges.
    for (const char* bad : {"", "2025-02-30 10:00:00", "2025-06-01 24:00:00", "2025-06-01", "2025-06-01 09:41:00 ",
                            "2025/06/01 09:41:00"})
        EXPECT_FALSE(parseWallTime(bad).ok()) << bad;
    // Wall times count in seconds, so adding 1 carries through minute, hour, day, month and year.
    EXPECT_EQ(formatWallTime(*parseWallTime("1999-12-31 23:59:59") + 1), "2000-01-01 00:00:00");
}

} // namespace

namespace {

using SystemSounds = nv::test::DeviceRootTest;

TEST_F(SystemSounds, EverySoundPlayedIsRecordedInOrder)
{
    EXPECT_TRUE(playedSystemSounds().empty());
    // 1519 is played twice, with another sound between, to show that repeats are kept and not
    // merged.
    AudioServicesPlaySystemSound(1519);
    AudioServicesPlaySystemSound(1520);
    AudioServicesPlaySystemSound(1519);
    EXPECT_EQ(playedSystemSounds(), (std::vector<SystemSoundID>{1519, 1520, 1519}));
}

} // namespace
