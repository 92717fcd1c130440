// Screen and object helpers: the safe-area fit, spinners under time scales, delayed hiding and
// removal, and the shared waits.

#include <gtest/gtest.h>

#include "feedback/AutoDisablerOrDestroyer.h"
#include "feedback/AutoRotater.h"
#include "feedback/SafeAreaScript.h"
#include "feedback/YieldWaitSecondsScript.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/ui/Screen.h"
#include "tests/core/CoreTestSupport.h"

namespace {

class Utilities : public coretest::HostTest {
protected:
    Utilities() { Start(); }
    // The time scale and the screen values are static state shared by the process, so a test that
    // slows time or sets a notch must not leave them to the next one.
    ~Utilities() override {
        host::Time::SetTimeScale(1);
        host::Screen::Reset();
    }
};

TEST_F(Utilities, SafeAreaPanelCoversExactlyTheSafeArea) {
    host::Screen::SetResolution(1080, 2400);
    // The rectangle is x, y, width, height measured from the bottom edge: y 0 with height 2320 of
    // 2400 leaves the gap at the top, so only anchorMax.y shrinks, to about 0.967.
    host::Screen::SetSafeArea({0, 0, 1080, 2320});  // a notch takes the top 80 pixels
    auto& panel = H().CreateObject("Panel");
    auto& rect = panel.AddComponent<host::RectTransform>();
    // The fit runs while the component is added, as no frame passes before the checks, so the
    // RectTransform has to be on the object first.
    auto& fit = panel.AddComponent<lancer::SafeAreaScript>();
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 2320.0f / 2400.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 1);
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 0);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 0);
    EXPECT_EQ(fit.rectTransform.Get(), &rect);

    // Fitted once: a later change of the safe area is not followed.
    host::Screen::SetSafeArea({0, 100, 1080, 2300});
    // Following the new area would move anchorMin.y to 100 / 2400, about 0.042.
    Frames(2);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 0);
}

TEST_F(Utilities, SafeAreaWithoutALayoutRectangleDoesNothing) {
    auto& fit = H().CreateObject("Plain").AddComponent<lancer::SafeAreaScript>();
    EXPECT_EQ(fit.rectTransform.Get(), nullptr);
}

struct SpinCase {
    const char* name;
    float timeScale;
    bool scaled;
    // Two degrees a frame for ten frames, times the time scale when scaled: 20 at full speed, 2 *
    // 10 * 0.45 = 9 in slow motion, 0 when frozen. Unscaled cases stay at 20.
    float degreesAfterTenFrames;
};

class Spinner : public Utilities, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinner, TurnsByItsSpeedPerFrameScaledWhenAsked) {
    const auto& c = GetParam();
    auto& wheel = H().CreateObject("Wheel");
    host::Object* twinWheel = &H().CreateObject("TwinWheel");
    auto& rotater = H().CreateObject("Spinner").AddComponent<lancer::AutoRotater>();
    rotater.RotateObjcets.push_back({&wheel, {0, 0, 2}, c.scaled});
    auto& twin = H().CreateObject("TwinSpinner").AddComponent<KestrelvaneMediation::AutoRotater>();
    // The class of the same name from the other namespace gets the same entry, to show that the
    // two behave alike.
    twin.RotateObjcets.push_back({twinWheel, {0, 0, 2}, c.scaled});
    Frames(1);  // both start spinning in this frame
    host::Time::SetTimeScale(c.timeScale);
    // Taken after the starting frame, so whatever that frame turned the wheel by is left out of
    // the ten-frame difference.
    const float before = wheel.transform().localEulerAngles().z;
    Frames(10);
    EXPECT_NEAR(wheel.transform().localEulerAngles().z - before, c.degreesAfterTenFrames, 1e-3) << c.name;
    EXPECT_NEAR(twinWheel->transform().localEulerAngles().z, wheel.transform().localEulerAngles().z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, Spinner,
                         ::testing::Values(SpinCase{"Frozen", 0, true, 0}, SpinCase{"SlowMotion", 0.45f, true, 9},
                                           SpinCase{"Normal", 1, true, 20}, SpinCase{"FrozenUnscaled", 0, false, 20},
                                           SpinCase{"SlowUnscaled", 0.45f, false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Utilities, ServicesSpinnerHasItsOwnContentName) {
    EXPECT_STREQ(KestrelvaneMediation::AutoRotater::StaticTypeName(), "KestrelvaneMediation.AutoRotater");
    EXPECT_NE(host::ComponentRegistry::FindComponent("KestrelvaneMediation.AutoRotater"), nullptr);
    EXPECT_NE(host::ComponentRegistry::FindComponent("AutoRotater"), nullptr);
}

TEST_F(Utilities, DelayedHideAndRemovalAfterEachActivation) {
    auto& hidden = H().CreateObject("Toast");
    hidden.AddComponent<lancer::AutoDisablerOrDestroyer>();
    auto& removed = H().CreateObject("Burst");
    removed.AddComponent<lancer::AutoDisablerOrDestroyer>().IsToDestroy = true;
    // A Ref reads as null once its object is destroyed, whereas the plain reference would dangle.
    host::Ref<host::Object> removedRef(&removed);

    Frames(54, 1.0 / 60);  // 0.9 s
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_TRUE(removedRef.Get());
    Frames(9, 1.0 / 60);  // 1.05 s
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(removedRef.Get());

    // Shown again: hidden again one second later, on game time.
    host::Time::SetTimeScale(0.5f);
    hidden.SetActive(true);
    Frames(100, 1.0 / 60);  // 1.67 s of real time, 0.83 s of game time
    EXPECT_TRUE(hidden.activeSelf());
    // 130 frames at half speed make 1.08 s of game time, past the one-second delay.
    Frames(30, 1.0 / 60);
    EXPECT_FALSE(hidden.activeSelf());
}

TEST_F(Utilities, EarlierSchedulesAreNotCancelledByALaterActivation) {
    auto& toast = H().CreateObject("Toast");
    toast.AddComponent<lancer::AutoDisablerOrDestroyer>();
    Frames(30, 1.0 / 60);  // 0.5 s
    toast.SetActive(false);
    toast.SetActive(true);  // a second check at 1.5 s; the first, at 1 s, still comes
    // 63 frames in total make 1.05 s, past the first check but well before the second, so the hide
    // seen here can come only from the first schedule.
    Frames(33, 1.0 / 60);
    EXPECT_FALSE(toast.activeSelf());
}

class SharedWaiter final : public host::Component {
    HOST_COMPONENT(SharedWaiter)
public:
    std::vector<double> marks;
    void Start() override { StartCoroutine(Run()); }
    host::Routine Run() {
        co_await lancer::YieldWaitSecondsScript::waitForSeconds1;
        marks.push_back(host::Time::time());
        co_await lancer::YieldWaitSecondsScript::waitForSecondsRealtime1;
        marks.push_back(host::Time::time());
    }
};

TEST_F(Utilities, SharedWaitsWaitOnTheirOwnClocks) {
    auto& waiter = H().CreateObject("Waiter").AddComponent<SharedWaiter>();
    host::Time::SetTimeScale(0.5f);
    // The first wait ends after about 2 s of real time and the second after about 3 s, so 4 s
    // leaves room for both.
    Frames(400, 0.01);  // 4 s of real time
    ASSERT_EQ(waiter.marks.size(), 2u);
    // A frame is 0.005 s of game time here, so the tolerance lets a wait end about two frames
    // late.
    EXPECT_NEAR(waiter.marks[0], 1.0, 0.011) << "one second of game time";
    EXPECT_NEAR(waiter.marks[1] - waiter.marks[0], 0.5, 0.011) << "one second of real time at half speed";
}

}  // namespace
