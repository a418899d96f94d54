// CeCompositeElement: an element with an owned array of child elements (the cells of a grid,
// the keys of a keypad, the buttons of a bar), drawn after the element itself. The children are
// plain elements: hit tests go through the composite.
#pragma once

#include "framework/CeElement.h"

class CeCompositeElement : public CeElement {
public:
    CeCompositeElement() = default;
    // Destroys the children.
    ~CeCompositeElement() override;

    // When visible: the element itself, then each visible child whose bounds meet the device
    // context's clipping region, in array order. An invisible composite draws nothing.
    void Draw(HDC dc, int state) override;
    // Sets its own owner, then each child's.
    void SetOwner(CeElementPanel* panel, int index) override;
    // Replaces the children by `count` default elements; the owner is not given to the new
    // ones. The flag is for derived forms that build their own children (the base always
    // makes them).
    virtual void SetChildCount(int count, bool create = true);
    // Uses the first `count` (at most as many as the last SetChildCount made) of the children
    // and keeps them and what they hold; the others stay for a later raise.
    void SetUsedChildCount(int count);
    // Places the children, and with `repaint` shows them at once; nothing in the base.
    virtual void Layout(bool repaint = false);

    // The child, or none when the index is outside 0 .. count - 1.
    CeElement* GetChild(int index) const;
    int GetChildCount() const { return childCount_; }
    // The index of the first child, in array order, that is visible and enabled and whose
    // bounds hold the point; -1 when none.
    int HitTest(int x, int y) const;
    // Sets its own and every child's enabled flag. Disabling with a colour makes that colour the
    // disabled text colour of its own style and of every child's style (shared styles change
    // for every element that uses them).
    void SetEnabled(bool enable, const COLORREF* disabledColor = nullptr);

private:
    CeElement* children_ = nullptr;
    int childCount_ = 0;
    int childrenMade_ = 0;
};
