// EntryScreenLayout: how the entry screens (income or expense, transfer) set out their four
// panels: the tab strip above the framed form, and the list of similar transactions below it.
// The screens differ only in their form and its height.
#pragma once

class CeCompositeElement;
class CeElementPanel;
class CeTextStyle;
class PageTabStrip;
class SimilarTransactions;

// The outlined, centred frame drawn around the form.
void InitEntryFrameStyle(CeTextStyle& style);
// The four panels the entry screens use (strip, form, list caption, list), taken afresh from the
// screen manager, since a relayout makes them anew.
void TakeEntryPanels(CeElementPanel** panels);
// Sizes the form `rows` unscaled pixels high across the work area, framed by `style`; `create`
// makes its children anew.
void SizeEntryForm(CeCompositeElement& form, CeTextStyle& style, int rows, bool create);
// Places strip, form and list from (x, y) in the panels TakeEntryPanels gave; the form shows the
// part of the background picture it lies over.
void PlaceEntryElements(CeElementPanel** panels, PageTabStrip& tabs, CeCompositeElement& form,
                        SimilarTransactions& similar, int x, int y);
