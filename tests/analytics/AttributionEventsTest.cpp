// Adjust events by token and verified store purchases.

#include "analytics/AdjustEventScript.h"
#include "analytics/AnalyticsManager.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::AdjustEventScript;

// Each test gets a new fixture object, so the call list and the captured log both start empty. The
// `clients` member binds itself as the Adjust client, which is how calls made by AdjustEventScript
// end up in `clients.Calls()`.
class AttributionEventsTest : public AnalyticsFixture {};

TEST_F(AttributionEventsTest, TrackEventForwardsTheTokenAndLogsIt) {
    Logging(true);
    KestrelvaneMediation::AnalyticsManager::TrackAdjustEvents("abc123");
    AdjustEventScript::TrackAdjustEvents("");  // an empty token still makes an event
    std::vector<RecordedCall> expected = {Call("adjust", "trackEvent", R"({"token":"abc123"})"),
                                          Call("adjust", "trackEvent", R"({"token":""})")};
    EXPECT_EQ(clients.Calls(), expected);
    // The text after the last colon is the token itself, so the empty token leaves a line ending
    // in a space.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Analytics Call : TokkenID : abc123", "Analytics Call : TokkenID : "}));
}

TEST_F(AttributionEventsTest, PlayStorePurchaseIsVerifiedAndItsResultLogged) {
    Logging(true);
    // Must be set before the purchase is tracked: the fake runs the verification callback inside
    // the verify call, so the result line is already logged when that call returns.
    clients.VerificationAnswer = {"verified", 80, "OK"};
    AdjustEventScript::TrackAdjustIAPEventsForAndroid("iap1", 1.99, "EUR", "gems_100", "purchase-token-9");
    EXPECT_EQ(clients.Calls(),
              std::vector<RecordedCall>{Call("adjust", "verifyAndTrackPlayStorePurchase",
                                             R"({"token":"iap1","revenue":1.99,"currency":"EUR",
                                                 "productId":"gems_100","purchaseToken":"purchase-token-9"})")});
    EXPECT_EQ(Lines(), std::vector<std::string>{"OnPaidCallbacks ProductID => gems_100,  Adjust Verification status => "
                                                "verified, Code => 80, Message => OK "});
}

TEST_F(AttributionEventsTest, AppStorePurchaseCarriesTheTransaction) {
    clients.VerificationAnswer = {"not_verified", 81, ""};
    Logging(true);
    AdjustEventScript::TrackAdjustIAPEventsForIOS("iap2", 4.5, "USD", "coins", "tx-77");
    // The last argument arrives as `transactionId`, where the Play Store call has `purchaseToken`.
    // Arguments are compared as JSON values, so the layout of the raw string does not matter.
    EXPECT_EQ(clients.Calls(),
              std::vector<RecordedCall>{Call("adjust", "verifyAndTrackAppStorePurchase",
                                             R"({"token":"iap2","revenue":4.5,"currency":"USD",
                                                 "productId":"coins","transactionId":"tx-77"})")});
    // An empty message leaves nothing between "Message => " and the final space.
    EXPECT_EQ(Lines(), std::vector<std::string>{"OnPaidCallbacks ProductID => coins,  Adjust Verification status => "
                                                "not_verified, Code => 81, Message =>  "});
}

// Logging is left at its starting state, which is off. The fake still answers the verification, so
// only the log line is held back and the purchase is recorded as usual.
TEST_F(AttributionEventsTest, VerificationResultIsNotLoggedWhileLoggingIsOff) {
    AdjustEventScript::TrackAdjustIAPEventsForIOS("iap2", 4.5, "USD", "coins", "tx-77");
    EXPECT_EQ(clients.Calls().size(), 1u);
    EXPECT_TRUE(Lines().empty());
}
