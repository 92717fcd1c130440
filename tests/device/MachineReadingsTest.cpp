/*
 * Checks the parsing and classifying of raw machine readings into device facts. Most functions
 * take text or a list of interfaces as an argument, so the tests feed them fixed samples and get
 * the same result on any machine; ListNetworkInterfaces is the exception and asks the running
 * system. A reading that is missing or malformed gives an empty optional, not a zero.
 */
#include "host/device/MachineReadings.h"

#include <gtest/gtest.h>

namespace {

using namespace host::machine;
using host::NetworkReachability;

TEST(MachineReadings, MemTotalInMegabytes) {
    // Kilobytes are divided by 1024 and the fraction dropped: 16318888 / 1024 is 15936.4, giving
    // 15936. The next sample is 1 kB short of 3072 MB and must give 3071. The line may stand
    // anywhere in the text.
    EXPECT_EQ(ParseMemTotalMB("MemTotal:       16318888 kB\nMemFree:  1 kB\n"), 15936);
    EXPECT_EQ(ParseMemTotalMB("MemFree:  1 kB\nMemTotal: 3145727 kB\n"), 3071);
    EXPECT_FALSE(ParseMemTotalMB("MemFree: 1 kB\n").has_value());
    EXPECT_FALSE(ParseMemTotalMB("MemTotal: lots\n").has_value());
}

TEST(MachineReadings, ProcessorModelAcrossArchitectures) {
    EXPECT_EQ(ParseProcessorModel("processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\n"),
              "AMD EPYC 7B13");
    // Text without a model name line falls back to the Hardware line.
    EXPECT_EQ(ParseProcessorModel("processor\t: 0\nBogoMIPS\t: 38.40\n\nHardware\t: Qualcomm SM8150\n"),
              "Qualcomm SM8150");
    EXPECT_FALSE(ParseProcessorModel("processor\t: 0\n").has_value());
    // The clock is rounded to the nearest whole number, 2445.512 to 2446, where memory is cut off.
    EXPECT_EQ(ParseCpuMHz("model name: X\ncpu MHz\t\t: 2445.512\n"), 2446);
    EXPECT_FALSE(ParseCpuMHz("model name: X\n").has_value());
}

struct ReachabilityCase {
    const char* Label;
    std::vector<NetworkInterface> Interfaces;
    NetworkReachability Expected;
};

class Reachability : public ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(Reachability, FromInterfaces) { EXPECT_EQ(ClassifyReachability(GetParam().Interfaces), GetParam().Expected); }

// The flags after the name are, in order: up, loopback, has an address. Each of the next constants
// changes what one case needs.
const NetworkInterface LOOPBACK{"lo", true, true, true};
const NetworkInterface ETHERNET{"eth0", true, false, true};
const NetworkInterface ETHERNET_DOWN{"eth0", false, false, true};
const NetworkInterface ETHERNET_NO_ADDRESS{"eth0", true, false, false};
// Has the same flags as ETHERNET, so the name alone marks it as cellular.
const NetworkInterface CELLULAR{"rmnet_data0", true, false, true};

// An interface counts when it is up, has an address and is not loopback. A local network wins over
// a cellular one even if the cellular one is listed first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reachability,
    ::testing::Values(ReachabilityCase{"nothing", {}, NetworkReachability::NotReachable},
                      ReachabilityCase{"loopback only", {LOOPBACK}, NetworkReachability::NotReachable},
                      ReachabilityCase{"down", {LOOPBACK, ETHERNET_DOWN}, NetworkReachability::NotReachable},
                      ReachabilityCase{"no address", {ETHERNET_NO_ADDRESS}, NetworkReachability::NotReachable},
                      ReachabilityCase{"lan", {LOOPBACK, ETHERNET}, NetworkReachability::ReachableViaLocalAreaNetwork},
                      ReachabilityCase{"cellular", {LOOPBACK, CELLULAR},
                                       NetworkReachability::ReachableViaCarrierDataNetwork},
                      ReachabilityCase{"wifi wins", {CELLULAR, ETHERNET},
                                       NetworkReachability::ReachableViaLocalAreaNetwork}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "loopback only" becomes
        // "loopback_only". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.Label;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Needs a loopback interface on the machine that runs the tests.
TEST(MachineReadings, InterfacesOfThisMachineIncludeLoopback) {
    auto interfaces = ListNetworkInterfaces();
    bool loopback = false;
    for (const auto& interface : interfaces) loopback = loopback || interface.Loopback;
    EXPECT_TRUE(loopback);
}

TEST(MachineReadings, TextureDefaultsFollowTheDeviceClass) {
    auto desktop = DefaultTextureFormats(host::DeviceType::Desktop);
    auto handheld = DefaultTextureFormats(host::DeviceType::Handheld);
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_TRUE(has(desktop, "DXT5"));
    EXPECT_FALSE(has(desktop, "ASTC_6x6"));
    EXPECT_TRUE(has(handheld, "ASTC_6x6"));
    EXPECT_TRUE(has(handheld, "RGBA32"));
}

}  // namespace
