/*
 * Keeps an owned array of plain child elements of which only the first childCount_ are in use,
 * while childrenMade_ remembers how many were allocated. This lets SetUsedChildCount shrink and
 * regrow the used range without reallocating. Drawing, owner setting, hit tests and enabling walk
 * only the used range, in array order. SetChildCount throws the whole array away and builds a new
 * one.
 */
#include "framework/CeCompositeElement.h"

#include <platform/gdi.h>

#include <algorithm>

CeCompositeElement::~CeCompositeElement() { delete[] children_; }

void CeCompositeElement::Draw(HDC dc, int state) {
    if (!visible) return;
    CeElement::Draw(dc, state);
    for (int i = 0; i < childCount_; ++i) {
        CeElement& child = children_[i];
        if (child.visible && RectVisible(dc, &child.bounds)) child.Draw(dc, state);
    }
}

void CeCompositeElement::SetOwner(CeElementPanel* panel, int index) {
    CeElement::SetOwner(panel, index);
    // Each child gets its own array index as its owner index, not the composite's index.
    for (int i = 0; i < childCount_; ++i) children_[i].SetOwner(panel, i);
}

void CeCompositeElement::SetChildCount(int count, bool) {
    delete[] children_;
    children_ = nullptr;
    childCount_ = 0;
    childrenMade_ = 0;
    if (count <= 0) return;
    children_ = new CeElement[count];
    childCount_ = childrenMade_ = count;
}

// Example: with 8 children made, a count of 12 uses 8 and a count of -3 uses 0; the unused
// children keep their state.
void CeCompositeElement::SetUsedChildCount(int count) { childCount_ = std::clamp(count, 0, childrenMade_); }

void CeCompositeElement::Layout(bool) {}

CeElement* CeCompositeElement::GetChild(int index) const {
    if (index < 0 || index >= childCount_) return nullptr;
    return &children_[index];
}

int CeCompositeElement::HitTest(int x, int y) const {
    for (int i = 0; i < childCount_; ++i) {
        const CeElement& child = children_[i];
        if (child.visible && child.enabled && child.bounds.PtInRect(x, y)) return i;
    }
    return -1;
}

void CeCompositeElement::SetEnabled(bool enable, const COLORREF* disabledColor) {
    enabled = enable;
    const bool recolor = !enable && disabledColor;
    if (recolor && style) style->disabledTextColor = *disabledColor;
    for (int i = 0; i < childCount_; ++i) {
        children_[i].enabled = enable;
        if (recolor && children_[i].style) children_[i].style->disabledTextColor = *disabledColor;
    }
}
