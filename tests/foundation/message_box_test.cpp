/*
 * Checks that message boxes go through the platform's test hook, which records each box's owner,
 * text, caption and type and returns the answer queued before it. It covers a plain box, a
 * string-table box, an id with no string, which shows an error text, and a null module, which
 * shows nothing and returns 0.
 */
#include <foundation/MessageBoxes.h>
#include <foundation/SystemServices.h>

#include <platform/platform.h>
#include <platform/test/modal.h>

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, PlainBoxAndStringTableBox) {
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDYES);
    EXPECT_EQ(ShowMessageBox(L"Quit?", MB_YESNO), IDYES);
    platform::test::AnswerMessageBox(IDOK);
    CeResourceMessageBox known(32868, GetAppInstance(), MB_OK);
    EXPECT_EQ(known.GetResult(), IDOK);
    platform::test::AnswerMessageBox(IDOK);
    CeResourceMessageBox missing(65000, GetAppInstance(), MB_OK);
    CeResourceMessageBox nothing(32868, nullptr, MB_OK);  // without a module: no box
    EXPECT_EQ(nothing.GetResult(), 0);
    const auto& boxes = platform::test::MessageBoxes();
    // There are three boxes, since the box without a module records none.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, L"Quit?");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes[1].text, L"Password incorrect!");
    EXPECT_EQ(boxes[1].caption, L"HV Message");
    EXPECT_EQ(boxes[2].text, L"Resource Error text was not found. \r\rResource 65000 not loaded.");
}

}  // namespace
