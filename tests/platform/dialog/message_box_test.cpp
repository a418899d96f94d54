// MessageBoxW: answered by the test, and shown for real and tapped.
#include "../window/window_fixture.h"

#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <csignal>

namespace platform::dialog::testing {

namespace {

using window::testing::At;

// Fixture for the message box tests: each test starts with no recorded boxes and one visible main
// window, which owns most of the boxes asked.
class MessageBoxTest : public window::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Drops boxes recorded by earlier tests, so MessageBoxes() holds only this test's boxes
        // and AnUnknownButtonSetIsRefused can expect it empty.
        test::ClearMessageBoxes();
        // Visible from the start, so a box has an owner to disable and to give activation back to.
        main_ = Create(WS_VISIBLE, At(0, 26, 240, 294));
        // Lets the new window finish its pending messages before any test raises a box.
        test::PumpUntilIdle();
    }

    // True unless the window's style carries WS_DISABLED; the bit is read directly, so the check
    // works from inside a box's loop as well as after it.
    static bool Enabled(HWND hwnd) { return !(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED); }

    // Queues a tap on the centre of the text drawn last as `label` once the box is up.
    static void TapOnceShown(const wchar_t* label) {
        // The lambda keeps only the pointer, so label must outlive the box; string literals do.
        // The lookup runs when the queued call does, so it sees what the box drew.
        test::Call([label] {
            const auto shown = test::FindDrawnText(label);
            ASSERT_TRUE(shown) << "no button shows this label";
            // Integer middle of the rectangle: for left 10, right 30, top 100 and bottom 120 the
            // tap lands at (20, 110).
            test::Tap((shown->rect.left + shown->rect.right) / 2, (shown->rect.top + shown->rect.bottom) / 2);
        });
    }

    // Set in SetUp and passed as owner to most boxes.
    HWND main_ = nullptr;
};

TEST_F(MessageBoxTest, AnAnsweredBoxReturnsTheAnswerAndRecordsWhatItAsked) {
    // Makes the next box return IDNO at once without being drawn; its record is marked as
    // answered.
    test::AnswerMessageBox(IDNO);
    // Cleared so the FindDrawnText check at the end sees only what this call drew.
    test::ClearDrawnTexts();
    EXPECT_EQ(MessageBoxW(main_, L"Create the category?", L"Orvik Pursa", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    const test::MessageBoxRecord& asked = test::MessageBoxes()[0];
    EXPECT_EQ(asked.owner, main_);
    EXPECT_EQ(asked.caption, L"Orvik Pursa");
    EXPECT_EQ(asked.text, L"Create the category?");
    // The type is recorded whole, icon bits included, not just the button set.
    EXPECT_EQ(asked.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(asked.result, IDNO);
    EXPECT_TRUE(asked.answered);
    EXPECT_FALSE(test::FindDrawnText(L"Create the category?")) << "an answered box is not shown";
}

// Each case raises a real box and ends it by tapping the label in tap; labels lists every button
// the set must show.
TEST_F(MessageBoxTest, AShownBoxDrawsCaptionTextAndButtonsAndAnswersTheButtonTapped) {
    struct Case {
        UINT type;
        const wchar_t* tap;
        int want;
        std::vector<const wchar_t*> labels;
    };
    const Case cases[] = {
        {MB_OK, L"OK", IDOK, {L"OK"}},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, L"Cancel", IDCANCEL, {L"OK", L"Cancel"}},
        {MB_YESNO | MB_ICONQUESTION, L"No", IDNO, {L"Yes", L"No"}},
        {MB_YESNOCANCEL | MB_ICONHAND, L"Yes", IDYES, {L"Yes", L"No", L"Cancel"}},
    };
    for (const Case& c : cases) {
        // Cleared per case, otherwise the labels of the previous box would still be found.
        test::ClearDrawnTexts();
        bool captionShown = false, textShown = false, allLabels = true, mainDisabled = false;
        // Runs inside the box's loop, queued before the tap, so it sees the box drawn and the
        // owner still disabled; the flags are only read once MessageBoxW has returned.
        test::Call([&] {
            captionShown = test::FindDrawnText(L"Orvik Pursa").has_value();
            textShown = test::FindDrawnText(L"Please save first.").has_value();
            // One missing label turns allLabels false for good; the optional converts to bool
            // inside the &&.
            for (const wchar_t* label : c.labels) allLabels = allLabels && test::FindDrawnText(label);
            mainDisabled = !Enabled(main_);
        });
        // Queued second, so it runs after the check above.
        TapOnceShown(c.tap);
        EXPECT_EQ(MessageBoxW(main_, L"Please save first.", L"Orvik Pursa", c.type), c.want) << c.type;
        EXPECT_TRUE(captionShown) << c.type;
        EXPECT_TRUE(textShown) << c.type;
        EXPECT_TRUE(allLabels) << c.type;
        EXPECT_TRUE(mainDisabled) << c.type << ": the owner is disabled while the box is up";
        // Once the box returns, the owner is enabled again and is the active window.
        EXPECT_TRUE(Enabled(main_)) << c.type;
        EXPECT_EQ(GetActiveWindow(), main_) << c.type;
        ASSERT_FALSE(test::MessageBoxes().empty());
        EXPECT_EQ(test::MessageBoxes().back().result, c.want);
        // A box ended by a tapped button is recorded with answered false, unlike the one answered
        // through AnswerMessageBox.
        EXPECT_FALSE(test::MessageBoxes().back().answered);
    }
}

TEST_F(MessageBoxTest, LongTextBreaksIntoLinesAndTheIconShows) {
    test::ClearDrawnTexts();
    // Will hold the caption's rectangle, the title strip the icon's sign must lie below.
    RECT iconArea{};
    test::Call([&] {
        const auto first = test::FindDrawnText(L"Orvik Pursa");
        ASSERT_TRUE(first);
        iconArea = first->rect;
    });
    TapOnceShown(L"OK");
    // No owner here, and the result is not checked; only what was drawn matters.
    MessageBoxW(nullptr, L"You need to have an account before creating a transaction", L"Orvik Pursa",
                MB_OK | MB_ICONHAND);
    std::vector<std::wstring> lines;
    // Each drawn piece holding one of the two words counts as a line; the sentence drawn in one
    // piece would give one, so two or more means it was broken.
    for (const test::DrawnText& t : test::DrawnTexts())
        if (t.text.find(L"account") != std::wstring::npos || t.text.find(L"transaction") != std::wstring::npos)
            lines.push_back(t.text);
    EXPECT_GE(lines.size(), 2u) << "the text is broken at words to the box's width";
    // With MB_ICONHAND the icon is drawn with the letter X as its sign.
    const auto sign = test::FindDrawnText(L"X");
    ASSERT_TRUE(sign) << "the stop icon's sign";
    // The top of the sign is below the bottom of the caption's rectangle.
    EXPECT_GT(sign->rect.top, iconArea.bottom) << "below the title strip";
}

TEST_F(MessageBoxTest, ABoxWithoutOwnerDisablesEveryWindowOfTheProgramWhileUp) {
    // A second top-level window, so the check covers more than the main one.
    HWND other = Create(WS_VISIBLE | WS_POPUP, At(20, 60, 100, 100));
    bool mainOff = false, otherOff = false;
    // Both flags are taken while the box is up; afterwards both windows must be enabled again.
    test::Call([&] {
        mainOff = !Enabled(main_);
        otherOff = !Enabled(other);
    });
    TapOnceShown(L"OK");
    EXPECT_EQ(MessageBoxW(nullptr, L"Exception", L"Software Error", MB_OK | MB_ICONHAND), IDOK);
    EXPECT_TRUE(mainOff);
    EXPECT_TRUE(otherOff);
    EXPECT_TRUE(Enabled(main_));
    EXPECT_TRUE(Enabled(other));
}

TEST_F(MessageBoxTest, ReturnAnswersTheDefaultButtonAndEscapeTheCancelOne) {
    struct Case {
        const char* what;
        UINT type;
        BYTE key;
        int want;
    };
    // MB_DEFBUTTON2 moves the Return answer to the second button; on MB_OK, Escape answers OK, its
    // only button.
    const Case cases[] = {
        {"return, first button", MB_YESNO, VK_RETURN, IDYES},
        {"return, second button as default", MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {"escape with a Cancel button", MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {"escape on OK alone", MB_OK, VK_ESCAPE, IDOK},
    };
    for (const Case& c : cases) {
        // Queued before the box is raised and taken as the box's first input.
        test::PressKey(c.key);
        EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", c.type), c.want) << c.what;
    }
    // Escape does nothing where there is nothing to cancel; the box waits for a tap.
    test::PressKey(VK_ESCAPE);
    // This tap is what ends the box, which shows that the Escape before it did not.
    TapOnceShown(L"No");
    EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", MB_YESNO), IDNO);
}

// The answer that changes nothing, for each button set.
struct Unanswered {
    // The button set, as passed to MessageBoxW.
    UINT type;
    // Cancel where the set has it, No for Yes/No even though MB_DEFBUTTON1 makes Yes the default,
    // Abort for Abort/Retry/Ignore and OK for OK alone.
    int answer;
    const char* said;  // the line on the standard error
};
// Every line is the caption, a colon and the text; all sets but MB_OK add the chosen button and
// the reason in brackets.
const Unanswered kUnanswered[] = {
    {MB_OK, IDOK, "Caption: Text\n"},
    {MB_OKCANCEL, IDCANCEL, "Caption: Text [Cancel: no one can answer]\n"},
    {MB_YESNO | MB_DEFBUTTON1, IDNO, "Caption: Text [No: no one can answer]\n"},
    {MB_YESNOCANCEL, IDCANCEL, "Caption: Text [Cancel: no one can answer]\n"},
    {MB_RETRYCANCEL, IDCANCEL, "Caption: Text [Cancel: no one can answer]\n"},
    {MB_ABORTRETRYIGNORE, IDABORT, "Caption: Text [Abort: no one can answer]\n"},
};

TEST_F(MessageBoxTest, QuitEndsTheBoxWithTheAnswerThatChangesNothingAndIsPostedAgain) {
    for (const Unanswered& c : kUnanswered) {
        SCOPED_TRACE(c.type);
        // Posted from inside the box's loop, with exit code 3.
        test::Call([] { PostQuitMessage(3); });
        // The quit ends the box at once with its set's answer that changes nothing.
        EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", c.type), c.answer);
        MSG msg;
        // The box posts WM_QUIT again with the same code, so the loop around it sees it too;
        // otherwise this PeekMessageW would find nothing.
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 3u);
        // The owner is enabled again even though the box ended by quit.
        EXPECT_TRUE(Enabled(main_));
    }
}

// Headless with no input to come, nothing could ever answer: the box says on the standard error
// what it would have shown and does not wait.
TEST_F(MessageBoxTest, ABoxNoOneCanAnswerSaysItsTextOnTheStandardErrorAndDoesNotWait) {
    // Nothing is queued with Call, PressKey or Tap here, so the box has no input to come.
    for (const Unanswered& c : kUnanswered) {
        SCOPED_TRACE(c.type);
        test::ClearDrawnTexts();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", c.type), c.answer);
        // Each box writes exactly one line, so the capture equals c.said.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_FALSE(test::FindDrawnText(L"Text")) << "nothing was shown";
        // Even a box that was never drawn is recorded with the answer it took.
        EXPECT_EQ(test::MessageBoxes().back().result, c.answer);
    }
    EXPECT_TRUE(Enabled(main_));
}

// Shown while input was still to come, a box whose input is used up without answering it takes
// the same answer and says the same, rather than wait.
TEST_F(MessageBoxTest, ABoxWhoseInputRunsOutUnansweredTakesTheAnswerThatChangesNothing) {
    for (const Unanswered& c : kUnanswered) {
        SCOPED_TRACE(c.type);
        test::ClearDrawnTexts();
        // Input is now to come, so the box is shown; this tap lands on the disabled owner, is used
        // up, and leaves the box nothing more to wait for.
        test::Tap(5, 300);  // on the owner, which the box disabled
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", c.type), c.answer);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        // Unlike the headless case, the text was drawn.
        EXPECT_TRUE(test::FindDrawnText(L"Text")) << "it was shown";
        EXPECT_EQ(test::MessageBoxes().back().result, c.answer);
        EXPECT_TRUE(Enabled(main_));
    }
}

// The desktop session ends (SIGTERM) while a question is up: the box takes No, and the quit
// message goes on to the loops around it; no box waits after that, whatever input could come.
TEST_F(MessageBoxTest, TheHostsRequestToEndEndsAnOpenBoxAndEveryLoopAroundIt) {
    // Raised from inside the box's loop, as the host ending the session would.
    test::Call([] { std::raise(SIGTERM); });
    // A Yes/No question takes No.
    EXPECT_EQ(MessageBoxW(main_, L"Delete the account?", L"Caption", MB_YESNO), IDNO);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // This quit carries exit code 0.
    EXPECT_EQ(msg.wParam, 0u);

    // A tap is queued, yet after the request to end the next box does not wait for it.
    TapOnceShown(L"Yes");
    ::testing::internal::CaptureStderr();
    // Takes No and writes the no-one-can-answer line instead of being tapped.
    EXPECT_EQ(MessageBoxW(main_, L"And this one?", L"Caption", MB_YESNO), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Caption: And this one? [No: no one can answer]\n");
    // Discards the unused tap so it cannot reach a later test.
    test::ClearInput();
}

TEST_F(MessageBoxTest, AnUnknownButtonSetIsRefused) {
    // Nine is not a known button set: the call returns 0, sets ERROR_INVALID_PARAMETER and records
    // no box.
    EXPECT_EQ(MessageBoxW(main_, L"Text", L"Caption", 9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(test::MessageBoxes().empty());
}

}  // namespace

}  // namespace platform::dialog::testing
