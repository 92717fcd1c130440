// The `ui` show and hide records: one per panel that appears or disappears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "host/core/ContentLoader.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace host {
namespace {

using Lines = std::vector<std::string>;

// Builds one screen from content text and compares the records each change leaves. TakeUi also
// clears what it returns, so tests call it first to drop the record of the build and then see only
// their own changes.
class UiTrace : public testing::UiFixture {
protected:
    // Canvas / WinPanel / {Title, PlayButton, Group (no controls) / Icon}
    void SetUp() override {
        h.Content().BuildFromText(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "WinPanel", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
                {"name": "Title", "components": [{"type": "Text", "text": "You win"}]},
                {"name": "PlayButton", "components": [{"type": "Image"}, {"type": "Button"}]},
                {"name": "Group", "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}]}]})",
                                  "win.json");
        // A fatal failure in SetUp keeps the test body from running, so a build that reports
        // problems does not go on to use the pointers below.
        ASSERT_TRUE(h.Content().Problems().empty()) << h.Content().Problems().front();
        panel = h.Find("Canvas/WinPanel");
        title = h.Find("Canvas/WinPanel/Title");
    }
    Object* panel = nullptr;
    Object* title = nullptr;
};

// WinPanel, Title, PlayButton and Icon appear as well, but all lie under the canvas, so its line
// stands for them.
TEST_F(UiTrace, BuildingAScreenShowsItsCanvasOnce) {
    EXPECT_EQ(TakeUi(), Lines{"show Canvas"});
}

TEST_F(UiTrace, HidingAndShowingAPanelIsOneRecordEach) {
    TakeUi();
    panel->SetActive(false);
    EXPECT_EQ(TakeUi(), Lines{"hide Canvas/WinPanel"});
    panel->SetActive(true);
    EXPECT_EQ(TakeUi(), Lines{"show Canvas/WinPanel"});
}

// Four changes without a read or a frame in between must come out as four lines in the order they
// were made. Hiding the panel does not repeat the title, which was already off screen.
TEST_F(UiTrace, ControlsInsideReportTheirOwnChanges) {
    TakeUi();
    title->SetActive(false);
    panel->SetActive(false);
    panel->SetActive(true);  // the title stays hidden and says nothing
    title->SetActive(true);
    EXPECT_EQ(TakeUi(), (Lines{"hide Canvas/WinPanel/Title", "hide Canvas/WinPanel", "show Canvas/WinPanel",
                               "show Canvas/WinPanel/Title"}));
}

TEST_F(UiTrace, AControlShownOnItsOwnRightAfterItsPanelIsReported) {
    title->SetActive(false);
    panel->SetActive(false);
    // Drops the hide lines, leaving just the two shows. A rule that swallowed everything under a
    // panel shown in this frame would lose the title's line.
    TakeUi();
    panel->SetActive(true);
    title->SetActive(true);  // same frame, separate change
    EXPECT_EQ(TakeUi(), (Lines{"show Canvas/WinPanel", "show Canvas/WinPanel/Title"}));
}

TEST_F(UiTrace, AnObjectWithSeveralControlsIsOneRecord) {
    TakeUi();
    Object* button = h.Find("Canvas/WinPanel/PlayButton");
    button->SetActive(false);
    button->SetActive(true);
    // Disabling one of its two controls leaves it on screen; disabling both hides it.
    button->GetComponent<Button>()->SetEnabled(false);
    // Only the two active changes are listed; the disabled Button adds no line because the Image
    // still shows.
    EXPECT_EQ(TakeUi(), (Lines{"hide Canvas/WinPanel/PlayButton", "show Canvas/WinPanel/PlayButton"}));
    button->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TakeUi(), Lines{"hide Canvas/WinPanel/PlayButton"});
}

TEST_F(UiTrace, DestroyingAPanelHidesItAtTheEndOfTheFrame) {
    TakeUi();
    Destroy(*panel);
    // Destroy only marks the panel, so nothing is recorded until the frame has run. Then one line
    // covers the panel and all its children.
    EXPECT_TRUE(TakeUi().empty());
    Frame();
    EXPECT_EQ(TakeUi(), Lines{"hide Canvas/WinPanel"});
}

TEST_F(UiTrace, ControlsUnderAnObjectWithoutControlsAreReportedByTheirPanel) {
    TakeUi();
    Object* group = h.Find("Canvas/WinPanel/Group");
    group->SetActive(false);  // Group has no controls: its icon reports itself
    EXPECT_EQ(TakeUi(), Lines{"hide Canvas/WinPanel/Group/Icon"});
    group->SetActive(true);
    // Icon is on screen again, but its nearest ancestor with a control is the panel, reached
    // through Group. The panel's line therefore covers it, and no second hide for Icon follows.
    panel->SetActive(false);
    EXPECT_EQ(TakeUi(), (Lines{"show Canvas/WinPanel/Group/Icon", "hide Canvas/WinPanel"}));
}

}  // namespace
}  // namespace host
