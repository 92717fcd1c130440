// An idle frame of the services object allocates nothing. Its own binary: it replaces the global
// operator new with one that counts the main thread's allocations (the sandbox networks' own
// threads allocate as real clients do).

#include <gtest/gtest.h>

#include "tests/ads/IdleServices.h"
#include "tests/support/CountingAllocator.h"

namespace {

TEST(ServicesIdleFrame, AllocatesNothing) {
    IdleServices services;
    ASSERT_FALSE(services.components.empty());
    services.Frame();  // anything made once is made now
    testsupport::CountAllocations count;
    for (int i = 0; i < 600; ++i) services.Frame();
    EXPECT_EQ(count.Made(), 0);
}

TEST(ServicesIdleFrame, AShowRequestWithNothingReadyAllocatesNothing) {
    IdleServices services;
    auto& ads = services.run.Ads();
    ads.ShowIntersitial("Level Win", KestrelvaneMediation::InterstitialType::Mediation, true, false);
    testsupport::CountAllocations count;
    for (int i = 0; i < 100; ++i) ads.ShowIntersitial("Level Win", KestrelvaneMediation::InterstitialType::Mediation, true, false);
    EXPECT_EQ(count.Made(), 0);
}

}  // namespace
