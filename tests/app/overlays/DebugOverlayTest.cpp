// The F3 overlay: hidden until toggled, then the frame time, the states and flags, and the
// trace's last records, newest last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/overlays/DebugOverlay.h"
#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "host/render/DrawList2D.h"
#include "host/ui/Screen.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

namespace app::overlays {
namespace {

// Builds the overlay into a draw list and reads the items back as data. SetUp makes the test's
// trace the current one, opens preferences in a temporary folder and binds them; TearDown undoes
// this and clears the static SDK flag. A test steps the host, calls Draw, then looks at the result
// through Texts, which keeps the drawing order, or FlagBox, which finds a box by the label that
// follows it.
class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Trace::SetCurrent(&trace);
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        host::Screen::SetResolution(540, 960);
    }
    void TearDown() override {
        // Static, so a value set by one test would otherwise still be there for the next.
        KestrelvaneMediation::SDKManager::AllSDKInitialized = false;
        host::Screen::Reset();
        host::PlayerPrefs::Unbind(&prefs->App());
        host::Trace::SetCurrent(nullptr);
    }
    void Draw(DebugOverlay& overlay) {
        list.Clear();
        overlay.Build(list);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& i : list.Items())
            if (i.kind == host::DrawList2D::Kind::Text) out.push_back(i.text);
        return out;
    }
    // The box drawn under a flag's name: its colour says the flag.
    const host::DrawList2D::Item* FlagBox(const std::string& name) const {
        const auto items = list.Items();
        // Starts at 1 because a match returns the item before it; a label must directly follow its
        // box in the list.
        for (std::size_t i = 1; i < items.size(); ++i)
            if (items[i].kind == host::DrawList2D::Kind::Text && items[i].text == name) return &items[i - 1];
        return nullptr;
    }

    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs;
    host::Trace trace;
    host::Host host;
    host::DrawList2D list;
};

TEST_F(DebugOverlayTest, HiddenItDrawsNothingToggledItShowsTheFrameAndTheStates) {
    DebugOverlay overlay(host, trace);
    host.Step(1.0 / 60);
    Draw(overlay);
    EXPECT_TRUE(list.Items().empty());

    overlay.Toggle();
    KestrelvaneMediation::SDKManager::AllSDKInitialized = true;
    host.Step(1.0 / 60);
    Draw(overlay);
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    // A step of 1/60 s is 16.67 ms, shown as 16.7. Searching backwards from position 0 tests for a
    // prefix, so more text may follow.
    EXPECT_EQ(texts[0].rfind("Frame 16.7 ms  60 fps", 0), 0u) << texts[0];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Game -   Lancer -"), texts.end()) << "no game area is loaded";
    const auto* all = FlagBox("All");
    const auto* firebase = FlagBox("Firebase");
    ASSERT_TRUE(all && firebase);
    EXPECT_GT(all->color.g, all->color.r) << "a ready flag is not drawn green";
    EXPECT_GT(firebase->color.r, firebase->color.g) << "a flag not ready is not drawn red";
    for (const char* flag : {"AdMob", "MAX", "GA", "Adjust", "Inter", "Video", "AppOpen"})
        EXPECT_TRUE(FlagBox(flag)) << flag;

    overlay.Toggle();
    Draw(overlay);
    EXPECT_TRUE(list.Items().empty());
}

TEST_F(DebugOverlayTest, TheLastTraceRecordsAreShownNewestLastAndKeptOnlyWhileTheOverlayLives) {
    {
        DebugOverlay overlay(host, trace);
        overlay.Toggle();
        // Records 0 to 14 are emitted and the first one expected below is 5, so the check holds
        // for ten trace lines, 5 to 14.
        for (int i = 0; i < 15; ++i) trace.Emit("test", {{"n", i}});
        Draw(overlay);
        const auto texts = Texts();
        ASSERT_GE(texts.size(), DebugOverlay::TRACE_LINES);
        const std::vector<std::string> shown(texts.end() - static_cast<long>(DebugOverlay::TRACE_LINES), texts.end());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NE(shown[i].find("\"n\":" + std::to_string(5 + i)), std::string::npos) << shown[i];
    }
    // The end of the block has destroyed the overlay, and this fixture never asks the trace to
    // keep records in memory.
    EXPECT_FALSE(trace.Active()) << "the trace still builds lines nobody reads";
}

}  // namespace
}  // namespace app::overlays
