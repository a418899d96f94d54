// Re-laying out a running dialog from another dialog template of the same controls (a second
// layout of one dialog, such as one for the other screen orientation).
#pragma once

#include <platform/resource_templates.h>
#include <platform/types.h>

// Walks `otherTemplate` (a template as DialogBoxIndirectParamW takes one) and, for each item,
// finds the dialog's control of the item's id and:
// - moves it to the item's rectangle, turned from dialog units into pixels by MapDialogRect;
//   all moves are applied together once every item has been read;
// - for a button or static whose title is a resource ordinal, gives it the picture of that
//   resource of `instance` through STM_SETIMAGE: a bitmap for an SS_BITMAP control, else an
//   icon when either of the two lowest style bits is set, else a bitmap when any of bits 1 to 3
//   is; the picture it replaces is destroyed, and so is a new one the control does not take;
// - for a button or static with a text title, sets that text;
// - a list box or a combo box selects its current selection again once every control stands in
//   its new place, so that a list made shorter shows its selected row.
// Items whose control the dialog lacks are passed over. Items with the id 0xFFFF (unnamed labels) name the same control: when two or
// more of them appear none of them is applied (the labels stay as they are) and the result is
// false; it is also false, with nothing changed, when the template cannot be read. True
// otherwise.
bool ApplyDialogTemplateLayout(HINSTANCE instance, HWND dialog, LPCDLGTEMPLATE otherTemplate);
