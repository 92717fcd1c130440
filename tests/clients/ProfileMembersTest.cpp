// The sandbox profile names the members no client's reader looks for, and a new client's
// reader joins the check by looking its members up.

#include <gtest/gtest.h>

#include "host/clients/ProfileMembers.h"
#include "host/clients/SandboxProfile.h"

using host::clients::ProfileMembers;
using host::clients::SandboxProfile;
using nlohmann::json;

TEST(ProfileMembersTest, TheProfileNamesMisspeltClientsAndSettings) {
    std::vector<std::string> unknown;
    const auto profile = SandboxProfile::FromJson(
        json::parse(R"({"adjust": {"verificaton": {"code": 1}, "verification": {"code": 2, "mesage": "x"}},
                        "gameanalytics": {"build": "1.2"}, "gameanalytic": {}})"),
        &unknown);
    EXPECT_EQ(profile.AdjustVerification.Code, 2);
    EXPECT_EQ(unknown, (std::vector<std::string>{"sandbox.adjust.verification.mesage", "sandbox.adjust.verificaton",
                                                 "sandbox.gameanalytic"}));
}

TEST(ProfileMembersTest, AReaderJoinsByLookingItsMembersUp) {
    const json sandbox = json::parse(R"({"max": {"fill": 0.5, "fil": 1, "units": {"any-name": 3}}, "other": {}})");
    ProfileMembers members;
    // What a client's own reader does: it looks for its members, found or not.
    for (const char* key : {"max", "firebase"}) ProfileMembers::LookedUp("sandbox", key);
    for (const char* key : {"fill", "units", "delay"}) ProfileMembers::LookedUp("sandbox.max", key);
    // "units" is a map of free names: no reader looks inside it, so it is taken whole.
    EXPECT_EQ(members.Unread(sandbox, "sandbox"), (std::vector<std::string>{"sandbox.max.fil", "sandbox.other"}));
}

TEST(ProfileMembersTest, NothingIsRecordedOutsideAReading) {
    ProfileMembers::LookedUp("sandbox", "max");  // no reading under way: ignored
    ProfileMembers members;
    EXPECT_TRUE(members.Unread(json::parse(R"({"max": {}})"), "sandbox").empty()) << "nobody looked into sandbox";
}
