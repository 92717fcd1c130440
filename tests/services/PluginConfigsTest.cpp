// The device and services report: its events in order, the memory rounding, the log lines and
// a failing host query.

#include "analytics/AnalyticsManager.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "host/device/SystemInfo.h"

using KestrelvaneMediation::SDKManager;

namespace {

// Shared set-up for the report tests. The device facts stay a plain member that the host reads
// through a pointer, so a test can change one after SetUp and still see it in the report. The
// services manager belongs to the host object that carries it; sdk only borrows it.
class PluginConfigsFixture : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Neither memory size is a whole number of gigabytes, which shows that the report cuts off
        // rather than rounds: 3900 / 1024 is 3.8 and reads "3GB", 2047 / 1024 is just under 2 and
        // reads "1GB".
        device.SystemMemoryMB = 3900;
        device.GraphicsMemoryMB = 2047;
        device.Type = host::DeviceType::Handheld;
        device.ProcessorType = "ARMv8";
        device.ProcessorFrequencyMHz = 2400;
        device.ProcessorCount = 8;
        device.InstallerName = "com.android.vending";
        device.InternetReachability = host::NetworkReachability::ReachableViaCarrierDataNetwork;
        device.SupportedTextureFormats = {"ETC2_RGBA8", "ASTC_6x6"};
        host::SystemInfo::Bind(&device);
        sdk = &host->CreateObject("Services").AddComponent<SDKManager>();
    }
    void TearDown() override {
        // The binding points into this fixture, so it has to go before the fixture does. The two
        // flags below are static and would carry a true into the next test.
        host::SystemInfo::Bind(nullptr);
        SDKManager::AdmobIsInitialized = false;
        SDKManager::FirebaseInitialized = false;
        Logging(false);
        AnalyticsFixture::TearDown();
    }
    // The report's paths, as the JSON texts AppMetrica got.
    std::vector<std::string> Reported() {
        std::vector<std::string> out;
        // Recorded calls are walked in sequence, so the result keeps the sending order that the
        // tests compare. Other clients and other events are skipped.
        for (auto& c : clients.Calls())
            if (c.Client == "appmetrica" && c.Args["name"] == "PluginConfigurations") out.push_back(c.Args["json"]);
        return out;
    }

    host::DeviceFacts device;
    SDKManager* sdk = nullptr;
};

TEST_F(PluginConfigsFixture, SendsEveryEntryInOrder) {
    SDKManager::AdmobIsInitialized = true;
    SDKManager::FirebaseInitialized = false;  // remote values not applied yet
    // Applies but not personalised gives True and False in the GDPR entries. The logging test sets
    // no consent and expects the reverse pair.
    KestrelvaneMediation::AnalyticsManager::SetConsentParameters(true, false);
    sdk->PluginConfigsSendEvent();
    // Each leaf value travels as an event of its own, with numbers and booleans as text. Frequency
    // and count nest under the processor's name, so that name becomes a JSON key. The whole list
    // is compared, so an added or moved entry has to be reflected here and in the fixed positions
    // MemoryRounding reads.
    const std::vector<std::string> expected = {
        R"({"ApplicationInsights":{"InstallerName":"com.android.vending"}})",
        R"({"DeviceConfigs":{"DeviceType":"Handheld"}})",
        R"({"DeviceConfigs":{"SupportTextureFormat":"True"}})",
        R"({"DeviceConfigs":{"IsBelow2GBRam":"False"}})",
        R"({"DeviceConfigs":{"Memory":"3GB"}})",
        R"({"DeviceConfigs":{"GraphicsMemory":"1GB"}})",
        R"({"DeviceConfigs":{"Processor":"ARMv8"}})",
        R"({"DeviceConfigs":{"Processor":{"ARMv8":{"Stats":{"Frequency":"2400"}}}}})",
        R"({"DeviceConfigs":{"Processor":{"ARMv8":{"Stats":{"Count":"8"}}}}})",
        R"({"InternetStatus":"ReachableViaCarrierDataNetwork"})",
        R"({"GDPRStatus":{"ISGDPRAPPLIES":"True"}})",
        R"({"GDPRStatus":{"ISPERSONALIZEDADS":"False"}})",
        R"({"PluginInitialization":{"Admob":"True"}})",
        R"({"PluginInitialization":{"Max":"False"}})",
        R"({"PluginInitialization":{"Firebase":"False"}})",
        R"({"PluginInitialization":{"Adjust":"False"}})",
    };
    EXPECT_EQ(Reported(), expected);
    EXPECT_TRUE(Lines().empty()) << "logging is off";
}

struct MemoryCase {
    std::int32_t megabytes;
    const char* memory;
    const char* below2GB;
};

class MemoryRounding : public PluginConfigsFixture, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryRounding, WholeGigabytesAndTheBelow2GBFlag) {
    // Takes effect although SetUp has already bound the device, because the binding holds its
    // address.
    device.SystemMemoryMB = GetParam().megabytes;
    sdk->PluginConfigsSendEvent();
    const auto sent = Reported();
    // Stops the test here on a short report, since positions 3 and 4 are indexed next.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[3], std::string(R"({"DeviceConfigs":{"IsBelow2GBRam":")") + GetParam().below2GB + "\"}}");
    EXPECT_EQ(sent[4], std::string(R"({"DeviceConfigs":{"Memory":")") + GetParam().memory + "\"}}");
}

// The sizes sit on either side of the steps: 1000 is under one gigabyte and gives 0, 1024 gives 1.
// The flag changes between 3071, which cuts down to 2 and still reads True, and 3072, which gives
// 3 and reads False.
INSTANTIATE_TEST_SUITE_P(Sizes, MemoryRounding,
                         ::testing::Values(MemoryCase{1000, "0GB", "True"}, MemoryCase{1024, "1GB", "True"},
                                           MemoryCase{2047, "1GB", "True"}, MemoryCase{3071, "2GB", "True"},
                                           MemoryCase{3072, "3GB", "False"}, MemoryCase{3900, "3GB", "False"}));

TEST_F(PluginConfigsFixture, WritesTheReadableLinesWhileLogging) {
    Logging(true);
    device.InternetReachability = host::NetworkReachability::NotReachable;
    sdk->PluginConfigsSendEvent();
    // Fourteen lines stand for sixteen events, as the three processor events share one line.
    // Spacing around the arrows varies between entries, and the processor line ends in a blank;
    // both are part of the exact comparison.
    const std::vector<std::string> expected = {
        "SDK Initialization : ApplicationInsights => InstallerName => com.android.vending",
        "SDK Initialization : DeviceConfigs => DeviceType => Handheld",
        "SDK Initialization : DeviceConfigs => SupportTextureFormat => True",
        "SDK Initialization : DeviceConfigs => IsBelow2GBRam => False",
        "SDK Initialization : DeviceConfigs => Memory => 3GB",
        "SDK Initialization : DeviceConfigs => GraphicsMemory => 1GB",
        "SDK Initialization : DeviceConfigs => processor => ARMv8, Frequency => 2400, Count => 8 ",
        "SDK Initialization : InternetStatus => NotReachable",
        "SDK Initialization : GDPRStatus => ISGDPRAPPLIES => False",
        "SDK Initialization : GDPRStatus => ISPERSONALIZEDADS => True",
        "SDK Initialization : PluginInitialization =>Admob =>False",
        "SDK Initialization : PluginInitialization =>Max => False",
        "SDK Initialization : PluginInitialization =>Firebase => False",
        "SDK Initialization : PluginInitialization =>Adjust =>False",
    };
    std::vector<std::string> report;
    for (auto& line : Lines())
        if (line.rfind("SDK Initialization : ", 0) == 0) report.push_back(line);
    EXPECT_EQ(report, expected);
}

TEST_F(PluginConfigsFixture, AFailingHostQueryEndsTheReportWithAnErrorEvent) {
    // Unbinding after the manager exists makes the report itself meet the failing query, not the
    // set-up. No entry gets out before the failure, and the exception ends up as an analytics
    // event instead of reaching the test.
    host::SystemInfo::Bind(nullptr);
    sdk->PluginConfigsSendEvent();
    EXPECT_TRUE(Reported().empty());
    bool reported = false;
    // Searches the dumped arguments as a whole, so the check does not depend on which field holds
    // the message.
    for (auto& c : clients.Calls())
        if (c.Client == "appmetrica" && c.Args.dump().find("Erron_In_PluginConfigsSendEvent_SystemInfo used") !=
                                            std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
}

}  // namespace
