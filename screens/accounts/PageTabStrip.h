// PageTabStrip: the strip at the top of the entry screens and their Split, Memo and Misc pages:
// the title of the entry in the first tab and one tab per page, the current page's in bold,
// over the "topinfobar.gif" picture. The screen that shows it takes its taps.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <platform/types.h>

class CeInputTarget;

// One tab: its left and right edges in layout units, its text (0: the title) and whether it is
// the current page's.
struct PageTab {
    int left, right;
    UINT text;
    bool current;
};

class PageTabStrip : public CeCompositeElement {
public:
    // The styles; 232 by 18 units; the picture.
    PageTabStrip();
    ~PageTabStrip() override;

    // Replaces the tabs by those given, with the title in every tab of text 0; the listener
    // takes the strip's taps.
    void Build(const PageTab* tabs, int count, const CeString& title, CeInputTarget* listener);
    // The tab at a point of the panel, -1 for none.
    int TabAt(int x, int y) const { return HitTest(x, y); }

private:
    CeTextStyle titleStyle_;
    CeTextStyle otherStyle_;
    CeTextStyle currentStyle_;
};

// The tab strip of the income and expense entry and of its pages while they serve it (title,
// Split, Memo, Misc), with `current` (1 to 3) the page shown; 0 marks none (the entry itself).
void BuildEntryPageTabs(PageTabStrip& strip, int current, const CeString& title, CeInputTarget* listener);
// The tab strip of the pages while they serve the transfer entry (title, Memo, Misc).
void BuildTransferPageTabs(PageTabStrip& strip, int current, const CeString& title, CeInputTarget* listener);
