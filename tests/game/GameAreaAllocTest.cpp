// A game-area frame with nothing moving allocates nothing. Its own binary: it replaces the
// global operator new with one that counts.

#include <gtest/gtest.h>

#include "game/GameAreaHandler.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/game/GameAreaContent.h"
#include "tests/support/CountingAllocator.h"

namespace {

class GameAreaFrames : public coretest::HostTest {};

TEST_F(GameAreaFrames, AStillLevelAllocatesNothing) {
    RecordingClients clients;
    host::clients::SandboxHaptics haptics;
    dir.Write("levels/L0.json", gamecontent::LevelTemplate(5));
    dir.Write("data/GameData.json", R"({"type": "GameData"})");
    dir.Write("data/Levels.json", R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [{"template": "levels/L0"}]})");
    Start({{"GameArea", gamecontent::GAME_AREA}});
    H().LoadSceneNow(0);
    Frames(30);  // the level is built and the screen is up
    ASSERT_NE(H().Find("Levels/Level"), nullptr);
    testsupport::CountAllocations count;
    Frames(300);
    EXPECT_EQ(count.Made(), 0);
}

}  // namespace
