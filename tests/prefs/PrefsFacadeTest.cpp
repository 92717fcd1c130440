/*
 * Checks that the static calls of PlayerPrefs and DefaultPreferences reach whichever domain was
 * last given to Bind. The binding is process-wide state that points into a PrefsStore, so
 * destroying that store has to clear it, and a call made while nothing is bound throws
 * std::logic_error.
 */
#include <gtest/gtest.h>

#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace {

using host::DefaultPreferences;
using host::PlayerPrefs;

TEST(PrefsFacade, ForwardsToTheBoundSets) {
    TempDir dir;
    auto store = host::PrefsStore::Open(dir.Path(), nullptr);
    PlayerPrefs::Bind(&store->App());
    DefaultPreferences::Bind(&store->Os());

    PlayerPrefs::SetInt("Level_", 4);
    DefaultPreferences::SetInt("IABTCF_gdprApplies", 1);
    EXPECT_EQ(store->App().GetInt("Level_"), 4);
    EXPECT_EQ(store->Os().GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("IABTCF_gdprApplies"));
    EXPECT_EQ(PlayerPrefs::GetFloat("_Sound", 1.0f), 1.0f);
    PlayerPrefs::DeleteKey("Level_");
    EXPECT_FALSE(store->App().HasKey("Level_"));
}

TEST(PrefsFacade, ClosingTheStoreUnbindsIt) {
    TempDir dir;
    {
        auto store = host::PrefsStore::Open(dir.Path(), nullptr);
        PlayerPrefs::Bind(&store->App());
        DefaultPreferences::Bind(&store->Os());
    }
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    EXPECT_EQ(DefaultPreferences::Bound(), nullptr);
    EXPECT_THROW(PlayerPrefs::GetInt("Level_"), std::logic_error);
    EXPECT_THROW(DefaultPreferences::SetInt("IABTCF_gdprApplies", 1), std::logic_error);
}

TEST(PrefsFacade, ClosingAnotherStoreLeavesTheBindingAlone) {
    TempDir a, b;
    auto kept = host::PrefsStore::Open(a.Path(), nullptr);
    PlayerPrefs::Bind(&kept->App());
    // Opens an unrelated store and destroys it at once. Closing may clear only a binding that
    // points into the closing store, so the one to `kept` must remain.
    host::PrefsStore::Open(b.Path(), nullptr).reset();
    EXPECT_EQ(PlayerPrefs::Bound(), &kept->App());
    PlayerPrefs::Bind(nullptr);
}

}  // namespace
