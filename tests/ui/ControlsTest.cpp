// Images with a fill, texts and buttons, as code and content use them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/ContentLoader.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace host {

// Records the listeners that run, in order.
class ClickRecorder final : public Component {
    HOST_COMPONENT(ClickRecorder)
public:
    // Static, so it outlives each test's host and objects. A test that reads it has to clear it
    // first.
    static inline std::vector<std::string> Calls;
    // Offers Record by name, which is how the onClick entries in content reach it, with their
    // "arg" as the string.
    void Operations(OperationVisitor& v) override {
        v("Record", std::function<void(std::string)>([](std::string what) { Calls.push_back(std::move(what)); }));
    }
};
// Registration lets content create the component by its type name, as the button test does.
HOST_REGISTER_COMPONENT(ClickRecorder);

namespace {

using testing::UiFixture;

struct FillCase {
    const char* name;
    float set;
    float read;
};

class FillAmount : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

// Values outside the range are pulled to the nearest end, so 1.7 reads as 1. NaN needs care of its
// own: it compares false with both bounds, so a plain clamp would let it through, and here it must
// read as 0.
TEST_P(FillAmount, StaysWithinZeroAndOne) {
    auto& image = MakeCanvas().AddComponent<Image>();
    image.SetFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillAmount,
                         ::testing::Values(FillCase{"Below", -0.5f, 0}, FillCase{"Zero", 0, 0},
                                           FillCase{"Inside", 0.3f, 0.3f}, FillCase{"One", 1, 1},
                                           FillCase{"Above", 1.7f, 1},
                                           FillCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ControlsLoadFromContent) {
    const auto built = h.Content().BuildFromText(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
          {"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 40]},
            {"type": "Image", "sprite": "bar", "imageType": "Filled", "fillAmount": 1.7, "color": [1, 0, 0, 1]}]},
          {"name": "Label", "components": [
            {"type": "Text", "text": "Level 1", "fontSize": 48, "alignment": "MiddleCenter"}]}]}]})",
                                                 "ui.json");
    ASSERT_EQ(built.size(), 1u);
    // The problem list is checked before any lookup, so a content mistake is reported in its own
    // words. The message is only built when the check fails, when front() has an entry to return.
    ASSERT_TRUE(h.Content().Problems().empty()) << h.Content().Problems().front();
    EXPECT_EQ(h.Find("Canvas")->GetComponent<Canvas>()->sortingOrder(), 2);
    auto* bar = h.Find("Canvas/Bar")->GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);  // a content value past the end reads as full
    EXPECT_EQ(bar->sprite(), "bar");
    EXPECT_EQ(bar->type(), ImageType::Filled);
    EXPECT_EQ(bar->color(), (Color{1, 0, 0, 1}));
    // The anchors span the full width at the bottom edge, giving 1080 + 0 wide and 0 + 40 high.
    // The pivot's y of 0 makes the bar grow upwards from y 0.
    EXPECT_EQ(bar->ScreenRect(), (Rect{0, 0, 1080, 40}));
    auto* label = h.Find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Level 1");
    EXPECT_EQ(label->fontSize(), 48);
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
}

TEST_F(UiFixture, ButtonRunsWiredListenersInOrderThenCodeListeners) {
    // Needed because the list is shared by the whole process, and the comparison below expects
    // exactly four entries.
    ClickRecorder::Calls.clear();
    h.Content().BuildFromText(R"({"objects": [
        {"name": "Recorder", "components": [{"type": "ClickRecorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Play", "components": [{"type": "Button", "onClick": [
            {"ref": "Recorder", "component": "ClickRecorder", "op": "Record", "arg": "first wired"},
            {"ref": "Recorder", "component": "ClickRecorder", "op": "Record", "arg": "second wired"}]}]}]}]})",
                              "buttons.json");
    ASSERT_TRUE(h.Content().Problems().empty()) << h.Content().Problems().front();
    auto* button = h.Find("Canvas/Play")->GetComponent<Button>();
    // Added once the content has been built. The click must run the wired pair first and then
    // these two, each pair in the order it was given.
    button->onClick.AddListener([] { ClickRecorder::Calls.push_back("first code"); });
    button->onClick.AddListener([] { ClickRecorder::Calls.push_back("second code"); });

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(ClickRecorder::Calls,
              (std::vector<std::string>{"first wired", "second wired", "first code", "second code"}));
}

TEST_F(UiFixture, ButtonIgnoresClicksWhileNotInteractableOrNotShown) {
    Object& canvas = MakeCanvas();
    auto& button = Place("Button", canvas, {0, 0, 10, 10}).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    // Each block is lifted before the next is applied, so each is shown to be enough alone: not
    // interactable, an inactive parent while the button's own object is untouched, and a disabled
    // component. Click reports the refusal by returning false, and no listener runs.
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    button.SetInteractable(true);
    canvas.SetActive(false);
    EXPECT_FALSE(button.Click());
    canvas.SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
    // The accepted click is the latest thing traced, under the button's full path.
    EXPECT_EQ(TakeUi().back(), "click Canvas/Button");
}

TEST_F(UiFixture, TextChangesAreTracedOnce) {
    auto& label = Place("Level", MakeCanvas(), {0, 0, 10, 10}).AddComponent<Text>();
    // Throws away what building the canvas and the label traced, so that only the text changes are
    // compared.
    TakeUi();
    label.SetText("Level 1");
    // Setting the text it already has must leave no trace: three calls, two lines.
    label.SetText("Level 1");
    label.SetText("Level 2");
    EXPECT_EQ(TakeUi(), (std::vector<std::string>{"text Canvas/Level \"Level 1\"", "text Canvas/Level \"Level 2\""}));
}

}  // namespace
}  // namespace host
