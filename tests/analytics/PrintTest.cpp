// The services' log writer and its on/off rule.

#include "services/Print.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::Print;
using KestrelvaneMediation::SDKManager;

// Join is static and works on its arguments alone, so this test needs no fixture. In the last case
// the line grows as "", "b", "b : ", "b :  : c": an empty element after the first still adds its
// separator.
TEST(PrintJoin, Separators) {
    EXPECT_EQ(Print::Join(std::vector<std::string>{"SDK Initialization", "All Plugins", "True"}),
              "SDK Initialization : All Plugins : True");
    EXPECT_EQ(Print::Join(std::vector<std::string>{"alone"}), "alone");
    // An empty first element leaves the line empty, so the next follows without a separator.
    EXPECT_EQ(Print::Join(std::vector<std::string>{"", "b", "", "c"}), "b :  : c");
}

class PrintTest : public AnalyticsFixture {};

TEST_F(PrintTest, EnabledByTheStoredTestingFlagOrVerbose) {
    EXPECT_FALSE(Print::IsEnabled());
    SDKManager::SHOW_VERBOSE = true;
    EXPECT_TRUE(Print::IsEnabled());
    SDKManager::SHOW_VERBOSE = false;
    SDKManager::SetInTestingMode(true);
    EXPECT_TRUE(Print::IsEnabled());
    EXPECT_EQ(host::PlayerPrefs::GetInt("InTestingMode"), 1);
    SDKManager::SetInTestingMode(false);
    // The default of 7 tells a stored 0 from a missing key: turning the flag off writes 0 and does
    // not delete the entry.
    EXPECT_EQ(host::PlayerPrefs::GetInt("InTestingMode", 7), 0);
    EXPECT_FALSE(Print::IsEnabled());
}

TEST_F(PrintTest, TestingFlagIsReadFromTheStore) {
    // Written straight to the store, without SetInTestingMode, and before the flag is first read
    // in this test.
    host::PlayerPrefs::SetInt("InTestingMode", 5);  // a previous launch's value: not 0 is true
    EXPECT_TRUE(SDKManager::InTestingMode());
}

TEST_F(PrintTest, LogWritesOnlyWhenEnabled) {
    Print::Log({Print::gdpr, "Getting Status..."});
    EXPECT_TRUE(Lines().empty());
    SDKManager::SHOW_VERBOSE = true;
    Print::Log({Print::gdpr, "Getting Status..."});
    EXPECT_EQ(Lines(), std::vector<std::string>{"GDPRTAG : Getting Status..."});
}

TEST_F(PrintTest, HostLogSwitchSilencesPrintEvenInTestingMode) {
    SDKManager::SetInTestingMode(true);
    host::Log::SetEnabled(false);
    Print::Log({Print::sdk, "x"});
    // Switched back on before the checks, because the switch belongs to the host log as a whole
    // and would silence later tests too.
    host::Log::SetEnabled(true);
    EXPECT_TRUE(Print::IsEnabled());
    EXPECT_TRUE(Lines().empty());
}

// Each run starts with the flags down and the testing flag read afresh.
TEST_F(PrintTest, RunEndResetsTheFlags) {
    SDKManager::FirebaseInitialized = true;
    SDKManager::AllSDKInitialized = true;
    SDKManager::SHOW_VERBOSE = true;
    SDKManager::SetInTestingMode(true);
    // Changes the store without telling SDKManager, so the false expected at the end has to come
    // from a new read of the store.
    host::PlayerPrefs::SetInt("InTestingMode", 0);
    // Destroying the host runs the resets. The preference store is a separate member and stays
    // open and bound, so the next host sees the 0 written above.
    host.reset();
    EXPECT_FALSE(SDKManager::FirebaseInitialized);
    EXPECT_FALSE(SDKManager::AllSDKInitialized);
    EXPECT_FALSE(SDKManager::SHOW_VERBOSE);
    host = std::make_unique<host::Host>();
    EXPECT_FALSE(SDKManager::InTestingMode());
}
