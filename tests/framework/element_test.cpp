// Elements drawn in a panel on the headless screen: the shapes pixel by pixel, pictures from
// the image cache and the background, the text's colour, alignment and shortening; composite
// elements' children, hit tests and enabling.
#include "framework_fixture.h"

#include "framework/CeAppResources.h"
#include "framework/CeBitmap.h"
#include "framework/CeCompositeElement.h"
#include "framework/CeElement.h"

#include <context/DisplayState.h>

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/test/screen.h>

using namespace framework_test;

namespace {

// Each colour is a distinct legend letter, so a picture shows which part of the style drew each
// pixel. Rows are 12 characters plus a newline, so pixel (x, y) is at picture[y * 13 + x].
const COLORREF kFill = RGB(0, 255, 0), kBorder = RGB(255, 0, 0), kLight = RGB(255, 255, 0), kDark = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {
    {RGB(255, 255, 255), '.'}, {kFill, 'g'}, {kBorder, 'r'}, {kLight, 'y'}, {kDark, 'b'}};

class ElementTest : public FrameworkTest {
protected:
    // The four colours are all different, so fill, border, light edge and dark edge can each be
    // told apart in a picture.
    void SetUp() override {
        FrameworkTest::SetUp();
        style.fillColor = kFill;
        style.borderColor = kBorder;
        style.lightEdgeColor = kLight;
        style.darkEdgeColor = kDark;
    }
    // Paints `element` alone in a fresh 12 × 10 panel at (0, 60) and returns its pixels.
    std::string Paint(CeElement& element) {
        // The panel and the captured area are the same 12 × 10 rectangle. Element coordinates
        // therefore equal picture coordinates.
        CeElementPanel* panel = MakePanel(RECT{0, 60, 12, 70});
        panel->AddElement(&element);
        // UpdateWindow paints at once, so the pixels read next are the element's.
        UpdateWindow(panel->GetHandle());
        std::string picture = ScreenPicture(RECT{0, 60, 12, 70}, kLegend);
        // Destroying the panel lets each call start on a clean screen, and the next Paint's panel
        // does not sit on top of this one.
        DestroyWindow(panel->GetHandle());
        return picture;
    }

    CeTextStyle style;
};

}  // namespace

// The frame (2, 2) to (10, 8) covers columns 2 to 9 and rows 2 to 7. The 3-D shape draws its edges
// one pixel outside it, in columns 1 to 10 and rows 1 to 8: light on the top and left, dark on the
// right and bottom. A side flag draws just that side in the border colour over the fill.
TEST_F(ElementTest, EachShapeIsDrawnOnTheFrameRectangle) {
    struct Case {
        LONG shape;
        const char* picture;
    };
    const Case cases[] = {
        {kShapeFill,
         "............\n............\n..gggggggg..\n..gggggggg..\n..gggggggg..\n"
         "..gggggggg..\n..gggggggg..\n..gggggggg..\n............\n............\n"},
        {kShapeOutline,
         "............\n............\n..rrrrrrrr..\n..r......r..\n..r......r..\n"
         "..r......r..\n..r......r..\n..rrrrrrrr..\n............\n............\n"},
        {kShape3d,
         "............\n.yyyyyyyyyb.\n.yggggggggb.\n.yggggggggb.\n.yggggggggb.\n"
         ".yggggggggb.\n.yggggggggb.\n.yggggggggb.\n.bbbbbbbbbb.\n............\n"},
        {kSideLeft | kSideBottom,
         "............\n............\n..rggggggg..\n..rggggggg..\n..rggggggg..\n"
         "..rggggggg..\n..rggggggg..\n..rrrrrrrr..\n............\n............\n"},
        {kSideTop | kSideRight,
         "............\n............\n..rrrrrrrr..\n..gggggggr..\n..gggggggr..\n"
         "..gggggggr..\n..gggggggr..\n..gggggggr..\n............\n............\n"},
    };
    for (const Case& c : cases) {
        CeElement element;
        element.bounds.Set(0, 0, 12, 10);
        element.frameRect.Set(2, 2, 10, 8);
        element.style = &style;
        // The style is shared, so each case sets its own shape before painting.
        style.shape = c.shape;
        EXPECT_EQ(Paint(element), c.picture) << "shape " << c.shape;
    }

    // The rounded shape cuts its corners; the doubled outlines need the doubled layout.
    CeElement rounded;
    rounded.bounds.Set(0, 0, 12, 10);
    rounded.frameRect.Set(0, 0, 12, 10);
    rounded.style = &style;
    style.shape = kShapeRounded;
    std::string picture = Paint(rounded);
    // picture[0] is the top-left corner, which is cut away. picture[6] is the middle of the top
    // edge. 5 * 13 + 6 is row 5, column 6, inside the shape.
    EXPECT_EQ(picture[0], '.') << picture;
    EXPECT_EQ(picture[6], 'r') << picture;
    EXPECT_EQ(picture[5 * 13 + 6], 'g') << picture;
}

TEST_F(ElementTest, TheWideOutlinesDrawASecondFrameOnTheDoubledLayout) {
    for (int scale : {1, 2}) {
        // UseScale restarts the display, so each element is painted in a panel made at that scale.
        UseScale(scale);
        for (LONG shape : {kShapeOutlineWide, kShapeOutlineDouble}) {
            CeElement element;
            element.bounds.Set(0, 0, 12, 10);
            element.frameRect.Set(1, 1, 11, 9);
            element.style = &style;
            style.shape = shape;
            std::string picture = Paint(element);
            const char second = scale == 2 ? 'r' : '.';
            // 4 * 13 + 2 is row 4, column 2, one pixel inside the left edge at column 1. Both
            // shapes draw a second frame there, but only at scale 2.
            EXPECT_EQ(picture[4 * 13 + 2], second) << picture;  // the inner left edge: both shapes
            // 2 * 13 + 5 is row 2, column 5, one pixel inside the top edge. Only the double
            // outline draws a second frame there, and only at scale 2.
            EXPECT_EQ(picture[2 * 13 + 5], shape == kShapeOutlineDouble ? second : '.') << picture;  // inner top
        }
    }
}

TEST_F(ElementTest, AnEmptyFrameDrawsNeitherShapeNorPictureButTheBoundsFillAndTheText) {
    CeElement element;
    element.bounds.Set(0, 0, 12, 10);
    element.textRect = element.bounds;
    element.text = L"A";
    // With fillBounds set, the whole bounds get backgroundColor (kDark, 'b'). That is why
    // picture[0], outside any frame, is 'b'.
    style.fillBounds = 1;
    style.backgroundColor = kDark;
    style.shape = kShapeOutline;
    element.style = &style;
    // The log of drawn text is cleared, so FindDrawnText sees only this paint.
    platform::test::ClearDrawnTexts();
    std::string picture = Paint(element);
    EXPECT_EQ(picture.find('r'), std::string::npos) << picture;
    EXPECT_EQ(picture[0], 'b');
    ASSERT_TRUE(platform::test::FindDrawnText(L"A"));
}

TEST_F(ElementTest, TransparentElementsShowTheirPictureFromTheSourceCorner) {
    // The application's background picture and the drop arrow, as the image cache decodes them.
    HDC screen = GetDC(nullptr);
    CeBitmap background, arrow;
    ASSERT_TRUE(background.LoadFromResource(screen, 150));
    ASSERT_TRUE(arrow.LoadFromResource(screen, 157));
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // The bitmap is selected into the memory DC only to read one pixel, and the old object is put
    // back afterwards.
    auto pictureAt = [&](const CeBitmap& bitmap, int x, int y) {
        HGDIOBJ old = SelectObject(memory, bitmap.GetHandle());
        COLORREF c = GetPixel(memory, x, y);
        SelectObject(memory, old);
        return c;
    };

    // Every element in this test shares the style, so all of them are transparent.
    style.opaque = 0;
    CeElement backdrop;  // no picture of its own: the background picture from (0, 200)
    backdrop.bounds.Set(0, 0, 12, 10);
    backdrop.frameRect = backdrop.bounds;
    // Pixel (x, y) of the element shows pixel (x, 200 + y) of the picture. Panel point (3, 4),
    // which is screen (3, 34), matches picture (3, 204).
    backdrop.sourceRect.Set(0, 200, 12, 210);
    backdrop.style = &style;
    CeElementPanel* panel = MakePanel(RECT{0, 30, 12, 40});
    panel->AddElement(&backdrop);
    UpdateWindow(panel->GetHandle());
    EXPECT_EQ(platform::test::PixelAt(3, 30 + 4), pictureAt(background, 3, 204));
    EXPECT_EQ(backdrop.bitmap.GetHandle(), g_AppResources.GetImage(150, L"background.gif").GetHandle())
        << "the element shares the cached picture";

    CeElement named;  // a named application image
    named.bounds.Set(0, 0, 16, 16);
    named.frameRect = named.bounds;
    named.imageName = L"droparrow.gif";
    named.style = &style;
    // Without a source rectangle, the element's pixel (x, y) at screen (20 + x, 30 + y) matches
    // the arrow's pixel (x, y).
    CeElementPanel* second = MakePanel(RECT{20, 30, 36, 46});
    second->AddElement(&named);
    UpdateWindow(second->GetHandle());
    for (POINT p : {POINT{8, 8}, POINT{2, 14}, POINT{0, 0}})
        EXPECT_EQ(platform::test::PixelAt(20 + p.x, 30 + p.y), pictureAt(arrow, p.x, p.y));

    CeElement missing;  // an image that cannot be loaded: the rest is still drawn
    missing.bounds.Set(0, 0, 12, 10);
    missing.frameRect.Set(2, 2, 10, 8);
    missing.imageName = L"unknown.gif";
    missing.style = &style;
    style.shape = kShapeOutline;
    // Row 2 (characters 26 to 38) still shows the outline's top edge.
    EXPECT_EQ(Paint(missing).substr(2 * 13, 13), "..rrrrrrrr..\n");
    EXPECT_TRUE(missing.bitmap.IsEmpty());
    DeleteDC(memory);
}

TEST_F(ElementTest, TheTextColourFollowsTheStateAndTheAlignmentPlacesIt) {
    style.textColor = RGB(1, 2, 3);
    style.highlightTextColor = RGB(4, 5, 6);
    style.disabledTextColor = RGB(7, 8, 9);
    // Here Draw is called directly on the panel's DC rather than through a paint.
    CeElementPanel* panel = MakePanel(RECT{0, 30, 200, 50});
    HDC dc = GetDC(panel->GetHandle());
    struct Case {
        int state;
        BYTE enabled;
        LONG alignment;
        COLORREF color;
    };
    // State 0 uses textColor. State -1 uses highlightTextColor, but disabledTextColor when the
    // element is disabled.
    const Case cases[] = {{0, 1, kAlignLeft, RGB(1, 2, 3)},
                          {-1, 1, kAlignCenter, RGB(4, 5, 6)},
                          {-1, 0, kAlignRight, RGB(7, 8, 9)}};
    for (const Case& c : cases) {
        CeElement element;
        element.bounds.Set(0, 0, 200, 20);
        element.textRect = element.bounds;
        element.text = L"Mid";
        element.enabled = c.enabled;
        style.alignment = c.alignment;
        element.style = &style;
        platform::test::ClearDrawnTexts();
        element.Draw(dc, c.state);
        const auto drawn = platform::test::FindDrawnText(L"Mid");
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->color, c.color);
        const LONG width = drawn->rect.right - drawn->rect.left;
        // The 200-pixel text rectangle gives the left edge as 0, as (200 - width) / 2, or as 200 -
        // width. The tolerance of 1 allows for rounding the centre.
        const LONG expectedLeft = c.alignment == kAlignLeft ? 0 : c.alignment == kAlignCenter ? (200 - width) / 2 : 200 - width;
        EXPECT_NEAR(drawn->rect.left, expectedLeft, 1) << "alignment " << c.alignment;
    }
    ReleaseDC(panel->GetHandle(), dc);
}

TEST_F(ElementTest, ATextThatDoesNotFitIsShortenedFromTheEndWithTwoDots) {
    CeElementPanel* panel = MakePanel(RECT{0, 30, 200, 50});
    HDC dc = GetDC(panel->GetHandle());
    // Widths are measured with the same DC that Draw uses, so both use one font.
    auto width = [&](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    };
    const std::wstring text = L"Groceries and household";
    // 40 and 70 pixels cut the text at different points. 3 pixels is narrower than "..", so
    // nothing of the text is kept.
    for (LONG limit : {40L, 70L, 3L}) {
        CeElement element;
        element.bounds.Set(0, 0, limit, 16);
        element.textRect = element.bounds;
        element.text = text.c_str();
        platform::test::ClearDrawnTexts();
        element.Draw(dc, 0);
        ASSERT_EQ(platform::test::DrawnTexts().size(), 1u);
        const std::wstring shown = platform::test::DrawnTexts()[0].text;
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.substr(shown.size() - 2), L"..");
        const std::wstring kept = shown.substr(0, shown.size() - 2);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << "a beginning of the text";
        if (kept.empty()) continue;  // narrower than "..": ".." all the same
        EXPECT_LE(width(shown), limit);
        // Adding one more character to the kept part, plus "..", must overflow the limit. So the
        // kept part is the longest beginning that fits.
        EXPECT_GT(width(text.substr(0, kept.size() + 1) + L".."), limit) << "the longest beginning that fits";
    }
    // The rectangle is 200 pixels wide, so the text fits and is drawn unchanged.
    CeElement fits;
    fits.bounds.Set(0, 0, 200, 16);
    fits.textRect = fits.bounds;
    fits.text = L"Fits & stays";  // an ampersand is a character, not a prefix
    platform::test::ClearDrawnTexts();
    fits.Draw(dc, 0);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Fits & stays"));
    ReleaseDC(panel->GetHandle(), dc);
}

TEST_F(ElementTest, MapFromPanelAndInvalidateNeedAnOwner) {
    CeElement element;
    element.bounds.Set(2, 3, 8, 9);
    RECT rect{2, 3, 8, 9};
    // An element with no owner maps any rectangle to an empty one.
    element.MapFromPanel(rect, false);
    EXPECT_TRUE(IsRectEmpty(&rect));
    element.Invalidate(false);  // no owner: nothing

    CeElementPanel* panel = MakePanel(RECT{20, 40, 100, 100});
    panel->AddElement(&element);
    // Pump clears the panel's first paint, so the update rectangle checked next comes only from
    // Invalidate.
    Pump();
    rect = RECT{2, 3, 8, 9};
    // The panel's screen origin (20, 40) is added: 2 + 20 = 22 and 3 + 40 = 43.
    element.MapFromPanel(rect, true);
    EXPECT_EQ(rect.left, 22);
    EXPECT_EQ(rect.top, 43);
    element.Invalidate(false);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(panel->GetHandle(), &update, FALSE));
    // Invalidate(false) only marks the element's bounds for repaint.
    EXPECT_EQ(CeRect(update), element.bounds);
    element.Invalidate(true);
    EXPECT_FALSE(GetUpdateRect(panel->GetHandle(), &update, FALSE)) << "painted at once";

    RecordingTarget target;
    element.SetListener(&target);
    element.text = L"x";
    element.modified = 1;
    element.enabled = 0;
    // Reset clears the bounds and text, sets enabled to 1 and modified to 0, and keeps the
    // listener and the owner.
    element.Reset();
    EXPECT_TRUE(element.bounds.IsRectNull());
    EXPECT_TRUE(element.text.IsEmpty());
    EXPECT_EQ(element.enabled, 1);
    EXPECT_EQ(element.modified, 0);
    EXPECT_EQ(element.GetListener(), &target);
    EXPECT_EQ(element.GetOwner(), panel);
}

TEST_F(ElementTest, CompositeChildrenHitTestsAndEnabling) {
    CeCompositeElement composite;
    // Valid indices are 0 to 2. Indices outside that range give nullptr.
    composite.SetChildCount(3);
    EXPECT_EQ(composite.GetChildCount(), 3);
    EXPECT_EQ(composite.GetChild(-1), nullptr);
    EXPECT_EQ(composite.GetChild(3), nullptr);
    composite.GetChild(0)->bounds.Set(0, 0, 10, 10);
    composite.GetChild(1)->bounds.Set(0, 0, 20, 20);  // overlaps child 0
    composite.GetChild(2)->bounds.Set(30, 0, 40, 10);
    // HitTest returns the index of the first child in order that contains the point, skipping
    // children that are disabled or hidden, and returns -1 when none does.
    EXPECT_EQ(composite.HitTest(5, 5), 0) << "the first of overlapping children";
    composite.GetChild(0)->enabled = 0;
    EXPECT_EQ(composite.HitTest(5, 5), 1);
    composite.GetChild(1)->visible = 0;
    EXPECT_EQ(composite.HitTest(5, 5), -1);
    EXPECT_EQ(composite.HitTest(35, 5), 2);

    // Disabling with a colour changes the shared styles.
    CeTextStyle shared, own;
    composite.style = &own;
    composite.GetChild(0)->style = &shared;
    composite.GetChild(2)->style = &shared;
    const COLORREF grey = RGB(90, 90, 90);
    // A disabling colour is written into disabledTextColor of the composite's own style and of
    // each child's style. The shared style is written once for both children that use it.
    composite.SetEnabled(false, &grey);
    EXPECT_EQ(shared.disabledTextColor, grey);
    EXPECT_EQ(own.disabledTextColor, grey);
    EXPECT_EQ(composite.GetChild(1)->enabled, 0);
    composite.SetEnabled(true, &grey);
    EXPECT_EQ(composite.GetChild(1)->enabled, 1);

    // New children get no owner; the composite hands its own on.
    CeElementPanel* panel = MakePanel(RECT{0, 30, 50, 50});
    panel->AddElement(&composite);
    EXPECT_EQ(composite.GetChild(2)->GetOwner(), panel);
    composite.SetChildCount(2);
    // After SetChildCount(2), even child 0 has no owner, so resizing replaces every child.
    EXPECT_EQ(composite.GetChild(0)->GetOwner(), nullptr);
    // The composite is destroyed when the test body returns, before TearDown destroys the panel.
    // Removing it first leaves the panel with no pointer to it.
    panel->RemoveAllElements();
}

TEST_F(ElementTest, ACompositeDrawsItselfThenItsVisibleChildrenAndNothingWhenHidden) {
    CeTextStyle childStyle;
    childStyle.fillColor = kDark;
    style.shape = kShapeFill;
    CeCompositeElement composite;
    composite.bounds.Set(0, 0, 12, 10);
    composite.frameRect = composite.bounds;
    composite.style = &style;
    composite.SetChildCount(2);
    for (int i = 0; i < 2; ++i) {
        CeElement* child = composite.GetChild(i);
        // The children are 2 × 2 squares at (2, 2) and (8, 2). Only the first stays visible.
        child->bounds.Set(2 + 6 * i, 2, 4 + 6 * i, 4);
        child->frameRect = child->bounds;
        child->style = &childStyle;
    }
    composite.GetChild(1)->visible = 0;
    std::string picture = Paint(composite);
    // Row 2 shows the composite's fill with only the visible child's blue in columns 2 and 3.
    EXPECT_EQ(picture.substr(2 * 13, 13), "ggbbgggggggg\n");
    composite.visible = 0;
    picture = Paint(composite);
    // A hidden composite draws neither itself nor any of its children.
    EXPECT_EQ(picture.find_first_not_of(".\n"), std::string::npos) << picture;
}
