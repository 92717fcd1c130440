/*
 * Checks how facts about the device are read from the machine, replaced from JSON and handed to
 * game code. ReadFromMachine fills a DeviceFacts and keeps its identifier in a file under the
 * given data directory, so each of those tests works in a temporary one. ApplyOverrides takes a
 * whole config object and Override a single name and value; ToJson gives the facts back under the
 * same names, which lets tests compare complete states. SystemInfo reads through a bound pointer,
 * so facts must be bound before a getter is called and stay alive while bound.
 */
#include "host/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "host/device/DeviceIdentifier.h"
#include "host/device/SystemInfo.h"
#include "tests/prefs/TempDir.h"

namespace {

using host::DeviceFacts;
using nlohmann::json;

TEST(DeviceFactsFromMachine, ReadsPlausibleFacts) {
    TempDir dir;
    DeviceFacts facts = DeviceFacts::ReadFromMachine(dir.Path());
    // System memory must be positive, while graphics memory may be 0.
    EXPECT_GT(facts.SystemMemoryMB, 0);
    EXPECT_GE(facts.GraphicsMemoryMB, 0);
    EXPECT_EQ(facts.ProcessorCount, static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_FALSE(facts.ProcessorType.empty());
    EXPECT_NE(facts.Type, host::DeviceType::Unknown);
    EXPECT_EQ(facts.InstallerName, "");
    EXPECT_EQ(facts.ApplicationIdentifier, "com.kestrelvane.lancer");
    EXPECT_EQ(facts.Version, "0.1.0");
    // The text form of a UUID has 32 hex digits and 4 hyphens, 36 characters together.
    EXPECT_EQ(facts.DeviceUniqueIdentifier.size(), 36u);
    EXPECT_FALSE(facts.SupportedTextureFormats.empty());
}

// Two reads of one directory must agree and a second directory must differ, so the identifier
// belongs to the data directory and not to the machine. A player's identifier therefore lasts just
// as long as that file.
TEST(DeviceFactsFromMachine, IdentifierIsStablePerDataDirectory) {
    TempDir a, b;
    std::string first = DeviceFacts::ReadFromMachine(a.Path()).DeviceUniqueIdentifier;
    EXPECT_EQ(DeviceFacts::ReadFromMachine(a.Path()).DeviceUniqueIdentifier, first);
    EXPECT_NE(DeviceFacts::ReadFromMachine(b.Path()).DeviceUniqueIdentifier, first);
    std::ifstream stored(a.Path() / host::DEVICE_IDENTIFIER_FILE);
    std::string line;
    // getline drops a line ending, so the comparison holds whether or not the file ends with one.
    std::getline(stored, line);
    EXPECT_EQ(line, first);
}

TEST(DeviceIdentifier, EmptyFileIsReplacedAndUuidsAreVersion4) {
    TempDir dir;
    // Creates the file with no content. Loading must treat that like a missing identifier and
    // store a new one, which the second load at the end confirms.
    std::ofstream(dir.Path() / host::DEVICE_IDENTIFIER_FILE).close();
    std::string id = host::LoadOrCreateDeviceIdentifier(dir.Path());
    ASSERT_EQ(id.size(), 36u);
    // In the 8-4-4-4-12 layout the third group starts at index 14 (8 + 1 + 4 + 1) with the version
    // digit, and the fourth at index 19 with the variant digit, which is 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_EQ(host::LoadOrCreateDeviceIdentifier(dir.Path()), id);
}

TEST(DeviceIdentifier, UnwritableDirectoryStillGivesAnIdentifier) {
    TempDir dir;
    // A regular file stands where the directory should be, so nothing can be stored beneath it.
    // The caller still gets an identifier of full length.
    std::ofstream(dir.Path() / "file") << "x";
    std::string id = host::LoadOrCreateDeviceIdentifier(dir.Path() / "file");
    EXPECT_EQ(id.size(), 36u);
}

TEST(DeviceFactsOverride, ConfigObjectReplacesEveryFact) {
    DeviceFacts facts;
    json device = {
        {"systemMemoryMB", 3071},
        {"graphicsMemoryMB", 512},
        {"deviceType", "Handheld"},
        {"processorType", "ARM64 FP ASIMD AES"},
        {"processorFrequencyMHz", 2400},
        {"processorCount", 8},
        {"installerName", "com.android.vending"},
        {"internetReachability", "ReachableViaCarrierDataNetwork"},
        {"deviceUniqueIdentifier", "abc-123"},
        {"advertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d"},
        {"applicationIdentifier", "com.example.other"},
        {"version", "2.3.4"},
        {"supportedTextureFormats", {"ASTC_6x6", "ETC2_RGBA8"}},
    };
    std::vector<std::string> errors;
    // The streamed errors.front() is evaluated just when the assertion fails, so an empty list on
    // success does no harm.
    ASSERT_TRUE(facts.ApplyOverrides(device, &errors)) << errors.front();
    // Compares the complete object, so a fact added to ToJson must be added to the config above as
    // well, or this check fails.
    EXPECT_EQ(facts.ToJson(), device) << "every fact applied, and ToJson uses the same names";
    EXPECT_EQ(facts.Type, host::DeviceType::Handheld);
    EXPECT_EQ(facts.InternetReachability, host::NetworkReachability::ReachableViaCarrierDataNetwork);
}

// Message is a part of the expected error text, not the whole of it.
struct BadOverride {
    const char* Name;
    json Value;
    const char* Message;
};

class DeviceFactsBadOverride : public ::testing::TestWithParam<BadOverride> {};

TEST_P(DeviceFactsBadOverride, IsRefusedWithAReasonAndChangesNothing) {
    DeviceFacts facts;
    // A value set by hand makes a refused override visible even if it merely reset the field to
    // its default.
    facts.SystemMemoryMB = 4096;
    json before = facts.ToJson();
    std::string error;
    EXPECT_FALSE(facts.Override(GetParam().Name, GetParam().Value, &error));
    EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
    EXPECT_EQ(facts.ToJson(), before);
}

// Numbers are neither converted from text nor rounded, and lower bounds differ by fact: 0 for
// memory, 1 for the processor count. 4294967296 is 2 to the power 32, which would turn into 0 if
// it were cut to 32 bits, so the range has to be checked before narrowing. One wrong element
// refuses a whole format array.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFactsBadOverride,
    ::testing::Values(BadOverride{"systemMemory", 1024, "unknown device fact \"systemMemory\""},
                      BadOverride{"systemMemoryMB", "1024", "expects a whole number"},
                      BadOverride{"systemMemoryMB", 1024.5, "expects a whole number"},
                      BadOverride{"systemMemoryMB", -1, "expects a whole number from 0"},
                      BadOverride{"systemMemoryMB", 4294967296LL, "expects a whole number"},
                      BadOverride{"processorCount", 0, "from 1"},
                      BadOverride{"deviceType", "Phone", "one of Unknown, Handheld, Console, Desktop"},
                      BadOverride{"deviceType", 1, "one of"},
                      BadOverride{"internetReachability", "Offline", "NotReachable"},
                      BadOverride{"processorType", 5, "expects text"},
                      BadOverride{"supportedTextureFormats", "ASTC_6x6", "array of format names"},
                      BadOverride{"supportedTextureFormats", json::array({"ASTC_6x6", 3}), "array"}));

TEST(DeviceFactsOverride, PartlyBadConfigAppliesTheRestAndListsEachError) {
    DeviceFacts facts;
    std::vector<std::string> errors;
    // The valid memory value is applied although the other two entries fail, so a false result
    // does not mean that the facts are unchanged.
    EXPECT_FALSE(facts.ApplyOverrides({{"systemMemoryMB", 1024}, {"deviceType", 3}, {"bogus", true}}, &errors));
    EXPECT_EQ(facts.SystemMemoryMB, 1024);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_FALSE(facts.ApplyOverrides(json::array(), &errors));
    // Errors are appended to the caller's list: two from the first call and one more for a config
    // that is not an object.
    EXPECT_EQ(errors.size(), 3u);
}

TEST(DeviceFactsTextures, QueryByNameOrFamilyIgnoringCase) {
    DeviceFacts facts;
    facts.SupportedTextureFormats = {"ASTC_6x6", "ETC2_RGBA8"};
    EXPECT_TRUE(facts.SupportsTextureFormat("ASTC_6x6"));
    EXPECT_TRUE(facts.SupportsTextureFormat("astc_6X6"));
    // A family is the whole part before the underscore. ASTC matches ASTC_6x6, but AST does not,
    // and ETC does not match ETC2_RGBA8.
    EXPECT_TRUE(facts.SupportsTextureFormat("ASTC"));
    EXPECT_TRUE(facts.SupportsTextureFormat("ETC2"));
    EXPECT_FALSE(facts.SupportsTextureFormat("ASTC_4x4"));
    EXPECT_FALSE(facts.SupportsTextureFormat("AST"));
    EXPECT_FALSE(facts.SupportsTextureFormat("ETC"));
    EXPECT_FALSE(facts.SupportsTextureFormat(""));
}

TEST(SystemInfo, ReadsTheBoundFactsAsTheyChange) {
    DeviceFacts facts;
    facts.SystemMemoryMB = 2048;
    facts.InternetReachability = host::NetworkReachability::ReachableViaLocalAreaNetwork;
    host::SystemInfo::Bind(&facts);
    EXPECT_EQ(host::SystemInfo::SystemMemorySize(), 2048);
    // Changed after binding and seen by the next getter, so SystemInfo keeps no copy of the facts.
    facts.InternetReachability = host::NetworkReachability::NotReachable;
    EXPECT_EQ(host::SystemInfo::InternetReachability(), host::NetworkReachability::NotReachable);
    // Unbinds while facts still exists, so no pointer to a dead local is left for later tests. A
    // getter called while unbound throws.
    host::SystemInfo::Bind(nullptr);
    EXPECT_THROW(host::SystemInfo::SystemMemorySize(), std::logic_error);
}

TEST(DeviceFactsNames, EnumNamesRoundTrip) {
    for (auto type : {host::DeviceType::Unknown, host::DeviceType::Handheld, host::DeviceType::Console,
                      host::DeviceType::Desktop}) {
        EXPECT_EQ(host::ParseDeviceType(host::DeviceTypeName(type)), type);
    }
    EXPECT_STREQ(host::NetworkReachabilityName(host::NetworkReachability::ReachableViaLocalAreaNetwork),
                 "ReachableViaLocalAreaNetwork");
    // Parsing is case-sensitive, unlike the texture format query.
    EXPECT_FALSE(host::ParseNetworkReachability("notreachable").has_value());
}

}  // namespace
