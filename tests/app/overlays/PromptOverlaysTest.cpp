// What asks the user: the consent form, the no-connection dialog and the review card; and the
// toasts, which ask nothing.

#include <functional>
#include <string>
#include <vector>

#include "tests/app/overlays/OverlayFixture.h"

namespace app::overlays {
namespace {

using Consent = host::clients::SandboxConsent;

// Drives the prompts the way a user would: a fixture helper opens one, Draw lays it out, and TapOn
// finds a label in the draw list and taps its middle. The effects are then read from the stored
// preferences, the callbacks collected in `heard` and the trace records. TapOn works from the last
// drawn list, so a Draw has to come between a change on screen and the next tap. Time is virtual
// and moves only through After, which also runs the consent callbacks meant for the main thread.
std::string StoredPurposes() { return host::DefaultPreferences::GetString(Consent::PURPOSE_CONSENTS, "absent"); }

class ConsentFormView : public OverlayFixture {};

struct ConsentCase {
    const char* name;
    std::vector<int> toggled;  // purposes switched, by index, in order
    const char* answer;        // the button pressed
    // One character per purpose, index 0 first: switching 0, 1, 6, 8 and 9 gives 11000010110.
    const char* stored;
};

TEST_F(ConsentFormView, EachAnswerOnTheFormIsStoredAsThePlatformStoresItAndEndsTheForm) {
    const ConsentCase cases[] = {
        {"accept all", {}, "Accept all", "11111111111"},
        {"reject all, whatever was switched", {0, 1}, "Reject all", "00000000000"},
        {"chosen purposes", {0, 1, 6, 8, 9}, "Confirm choices", "11000010110"},
        {"a purpose switched on and off again", {2, 0, 2}, "Confirm choices", "10000000000"},
        {"nothing chosen", {}, "Confirm choices", "00000000000"},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the stored answer, the records and the callbacks of the
        // last case must go first, or they could satisfy this one.
        host::DefaultPreferences::DeleteKey(Consent::PURPOSE_CONSENTS);
        trace.ClearRecords();
        heard.clear();
        MakeClients();
        ShowConsentForm();
        Draw();
        ASSERT_TRUE(overlays->Modal());
        for (const char* text : {"Accept all", "Reject all", "Confirm choices"}) EXPECT_TRUE(Shows(text)) << text;
        for (const char* purpose : ServiceOverlays::PurposeNames()) EXPECT_TRUE(Shows(purpose)) << purpose;
        for (int i : c.toggled) {
            // Each tap flips its purpose: 2, 0, 2 switches 2 on, 0 on and 2 off again, which
            // leaves only index 0 set.
            EXPECT_TRUE(TapOn(ServiceOverlays::PurposeNames()[static_cast<std::size_t>(i)]));
            Draw();
        }
        EXPECT_TRUE(TapOn(c.answer));
        // The dismissal callback reaches the test through the main thread, which After runs.
        After(0.1);
        EXPECT_EQ(StoredPurposes(), c.stored);
        // The default of -1 tells a key that was never written from one stored as 0.
        EXPECT_EQ(host::DefaultPreferences::GetInt(Consent::GDPR_APPLIES, -1), 1);
        EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"dismissed"}));
        const auto answers = Records("consent", "answerConsentForm");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]["args"][Consent::PURPOSE_CONSENTS], c.stored);
        EXPECT_EQ(consent->GetConsentStatus(), host::clients::ConsentStatus::Obtained);
        Draw();
        EXPECT_FALSE(Shows("Accept all"));
        EXPECT_FALSE(overlays->Modal());
    }
}

TEST_F(ConsentFormView, TheFormTakesEveryTapAndWaitsForAnAnswer) {
    ShowConsentForm();
    Draw();
    // Tap returns true when the overlays take the tap, even where there is no button, so it does
    // not reach the game.
    EXPECT_TRUE(overlays->Tap(2, 2));       // the dimmed game around the form
    EXPECT_TRUE(overlays->Tap(270, 30));    // the form's title
    // Far longer than the 2 s after which a headless user answers; these clients were made without
    // one.
    After(60);
    EXPECT_TRUE(consent->FormShown());
    EXPECT_EQ(StoredPurposes(), "absent");
    EXPECT_TRUE(HeardSoFar().empty());
}

TEST_F(ConsentFormView, ANewFormStartsWithNothingChosen) {
    ShowConsentForm();
    Draw();
    TapOn(ServiceOverlays::PurposeNames()[0]);
    EXPECT_TRUE(overlays->PurposeChoices()[0]);
    TapOn("Accept all");
    After(0.1);
    Draw();
    // MakeClients is not called here, so the same overlays object shows both forms and has to drop
    // the old choices itself.
    consent->Reset();
    ShowConsentForm();
    Draw();
    EXPECT_FALSE(overlays->PurposeChoices()[0]);
}

TEST_F(ConsentFormView, AFormAnsweredByItsHeadlessUserIsTracedAsBeforeAndATapCannotAnswerItTwice) {
    MakeClients(/*answersItself=*/true);
    ShowConsentForm();
    // Three ways to be malformed: too short, eleven characters with one that is no digit, and
    // twelve digits. The form stays open after each, as the answer further down shows.
    EXPECT_FALSE(consent->AnswerForm("111")) << "malformed flags were taken";
    EXPECT_FALSE(consent->AnswerForm("1111111111x"));
    EXPECT_FALSE(consent->AnswerForm("111111111111"));
    After(2.5);  // the profile's user answers after 2 s: accept all
    EXPECT_EQ(StoredPurposes(), "11111111111");
    // There is no answerConsentForm here: that record belongs to an answer given by a tap.
    EXPECT_EQ(Ops("consent"), (std::vector<std::string>{"requestConsentInfoUpdate", "callback:consentInfoUpdated",
                                                         "loadConsentForm", "callback:consentFormLoaded", "showConsentForm",
                                                         "writePreferences", "callback:consentFormDismissed"}));
    EXPECT_FALSE(consent->AnswerForm("00000000000")) << "a form was answered twice";
    After(1);
    EXPECT_EQ(StoredPurposes(), "11111111111");
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"dismissed"}));

    // A tap that comes first wins over the profile's user.
    consent->Reset();
    heard.clear();
    ShowConsentForm();
    Draw();
    TapOn("Reject all");
    // Runs past the 2 s at which the headless user would accept all, to show that this answer no
    // longer overwrites the tap's.
    After(5);
    EXPECT_EQ(StoredPurposes(), "00000000000");
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"dismissed"}));
}

// ------------------------------------------------------------------ the dialog

class DialogView : public OverlayFixture {
protected:
    // Joins the texts in drawing order with single spaces, so the comparison does not depend on
    // where the message is broken into lines.
    std::string AllText() const {
        std::string all;
        for (const std::string& t : Texts()) all += (all.empty() ? "" : " ") + t;
        return all;
    }
};

TEST_F(DialogView, TheNoConnectionDialogShowsItsTextsAndOnlyOkDismissesIt) {
    ShowNoConnectionDialog();
    Draw();
    EXPECT_TRUE(overlays->Modal());
    EXPECT_EQ(AllText(), "No Internet Connection No Internet Connection, Please Connect To Internet To Proceed OK")
        << "the texts are missing, out of order, or there is more than the one button";
    for (const Item& i : list.Items())
        EXPECT_LE(i.x + i.w, 540.01f) << "\"" << i.text << "\" runs off the window";

    // Taps outside the dialog are taken but do not close it.
    EXPECT_TRUE(overlays->Tap(5, 5));
    EXPECT_TRUE(overlays->Tap(270, 950));
    After(30);  // nobody at the window presses it for the user
    EXPECT_TRUE(os->OpenDialog());
    EXPECT_TRUE(HeardSoFar().empty());

    EXPECT_TRUE(TapOn("OK"));
    After(0.1);
    EXPECT_FALSE(os->OpenDialog());
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"OK pressed"}));
    const auto clicks = Records("os", "dialogClick");
    ASSERT_EQ(clicks.size(), 1u);
    // Dialog clicks carry their fields at the top level of the record, not under "args" as the
    // consent and review answers do.
    EXPECT_EQ(clicks[0]["button"], "OK");
    Draw();
    EXPECT_FALSE(overlays->Modal());
}

TEST_F(DialogView, ADialogOverTheConsentFormTakesTheTapsMeantForTheForm) {
    ShowConsentForm();
    Draw();
    const Item* accept = Text("Accept all");
    ASSERT_TRUE(accept);
    // The position is copied out because the next Draw clears the list that `accept` points into.
    const float x = accept->x + accept->w / 2, y = accept->y + accept->h / 2;
    ShowNoConnectionDialog();
    Draw();
    // The dialog takes the tap although the form's button lies at this very point.
    EXPECT_TRUE(overlays->Tap(x, y));
    After(1);
    EXPECT_TRUE(consent->FormShown()) << "the form under the dialog was answered";
    TapOn("OK");
    After(0.1);
    Draw();
    EXPECT_TRUE(TapOn("Accept all"));
    After(0.1);
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"OK pressed", "dismissed"}));
}

TEST_F(DialogView, TheHeadlessUserPressesOkAfterTheProfilesTime) {
    MakeClients(/*answersItself=*/true);
    ShowNoConnectionDialog();
    // With the 0.1 s from opening, the dialog is still up at about 2.6 s and gone at about 3.6 s,
    // so the user's press falls between the two.
    After(2.5);
    EXPECT_TRUE(os->OpenDialog());
    After(1);
    EXPECT_FALSE(os->OpenDialog());
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"OK pressed"}));
}

// ------------------------------------------------------------------ toasts

TEST_F(DialogView, AToastShowsItsTextForItsTimeAndTakesNoTaps) {
    os->ShowToast("No Video Available");
    After(0.1);
    Draw();
    const Item* text = Text("No Video Available");
    ASSERT_TRUE(text);
    // y counts down from the top, so the text must start below 576.
    EXPECT_GT(text->y, 960 * 0.6f) << "a toast sits near the bottom";
    EXPECT_FALSE(overlays->Modal());
    // False means the tap was not taken and is left for the game under the toast.
    EXPECT_FALSE(overlays->Tap(text->x + text->w / 2, text->y + text->h / 2));
    After(2.0);  // a short toast is up for 2 s
    Draw();
    EXPECT_FALSE(Shows("No Video Available"));
}

// ------------------------------------------------------------------ the review card

class ReviewCardView : public OverlayFixture {};

struct ReviewCase {
    const char* name;
    std::vector<std::string> taps;
    const char* answer;  // the traced answer
    // 0 when the card is put off, even if a star was tapped before.
    int stars;
};

TEST_F(ReviewCardView, TheCardEndsTheFlowWhenTheUserRatesOrPutsItOff) {
    const ReviewCase cases[] = {
        {"four stars", {"4", "Submit"}, "rated", 4},
        {"changed mind", {"2", "5", "Submit"}, "rated", 5},
        {"not now", {"Not now"}, "notNow", 0},
        {"not now after a star", {"3", "Not now"}, "notNow", 0},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.ClearRecords();
        heard.clear();
        MakeClients();
        LaunchReview();
        Draw();
        ASSERT_TRUE(overlays->Modal());
        for (const char* text : {"Rate this app", "1", "2", "3", "4", "5", "Not now", "Submit"}) EXPECT_TRUE(Shows(text)) << text;
        for (const std::string& tap : c.taps) {
            EXPECT_TRUE(TapOn(tap));
            Draw();
        }
        After(0.1);
        // Rating and putting off both end the launch with 0; only the trace record tells them
        // apart.
        EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"launch ended 0"}));
        const auto answers = Records("review", "answerReviewPrompt");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]["args"]["answer"], c.answer);
        EXPECT_EQ(answers[0]["args"]["stars"], c.stars);
        Draw();
        EXPECT_FALSE(Shows("Rate this app"));
    }
}

TEST_F(ReviewCardView, SubmitWaitsForAStarAndTheCardWaitsForTheUser) {
    LaunchReview();
    Draw();
    // The tap is taken, as the card is modal, but without a star it does not end the flow.
    EXPECT_TRUE(TapOn("Submit"));
    EXPECT_TRUE(overlays->Tap(5, 5));
    After(30);
    EXPECT_TRUE(review->PromptShown());
    EXPECT_TRUE(HeardSoFar().empty());
}

TEST_F(ReviewCardView, AFailingLaunchShowsNoCardAndAHeadlessOneAnswersOnceByItself) {
    host::clients::ReviewProfile failing;
    // A non-zero error is handed to the launch callback in place of a card.
    failing.LaunchError = 3;
    MakeClients(false, EeaProfile(), failing);
    LaunchReview();
    Draw();
    EXPECT_FALSE(Shows("Rate this app"));
    After(1.5);
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"launch ended 3"}));

    // Nobody taps: the flow is traced as it always was.
    heard.clear();
    trace.ClearRecords();
    MakeClients(/*answersItself=*/true);
    LaunchReview();
    After(1.5);
    // No answerReviewPrompt appears, since that record comes from a tap on the card.
    EXPECT_EQ(Ops("review"), (std::vector<std::string>{"requestReviewFlow", "requestReviewFlowAnswer", "launchReviewFlow",
                                                        "launchReviewFlowAnswer"}));
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"launch ended 0"}));

    heard.clear();
    LaunchReview();
    Draw();
    EXPECT_TRUE(Shows("Rate this app")) << "the card is up while the flow runs";
    // Cleared after the launch, so the records checked below are only those that follow from the
    // tap.
    trace.ClearRecords();
    TapOn("Not now");
    // Long enough for the headless answer, which came within 1.5 s above, to have fired a second
    // time.
    After(2);
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"launch ended 0"})) << "the flow ended twice";
    EXPECT_EQ(Ops("review"), (std::vector<std::string>{"answerReviewPrompt", "launchReviewFlowAnswer"}));
}

}  // namespace
}  // namespace app::overlays
