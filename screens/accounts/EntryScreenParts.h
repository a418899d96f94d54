// What the income and expense and the transfer entry screens share: running a picker, the
// calculator and the Status and Ref menus from a form field, typing in place, opening a page,
// closing every pop-up, and the menu-bar buttons of an entry.
#pragma once

#include <framework/CeCompositeElement.h>

#include <foundation/CeString.h>

#include <platform/types.h>

class CeInputTarget;

// The screen manager's popup menus an entry form's Status and Ref fields drop.
inline constexpr int kEntryStatusMenu = 7;
inline constexpr int kEntryRefMenu = 14;

// Runs the picker screen `id` next to the arrow child (or the value child) of the form
// (RunPicker); the chosen position, or -1 for no choice or when there is no such screen.
int RunEntryPicker(int id, CeCompositeElement& form, int arrowChild, int valueChild);
// The command chosen from popup menu `menu`, tracked from the right and bottom edges of the
// anchor's frame with `flags`; 0 for none.
UINT TrackEntryMenu(int menu, const CeElement& anchor, UINT flags);
// Starts the shared in-place editor on the element, in numeric or text mode.
void EditEntryField(CeElement* element, bool numeric);
// The amount (two decimals) or rate (four) field computed with the calculator, shown in the
// locale's form ("E", an error, as 0), then typed in place.
void CalculateEntryField(CeElement* field, bool amount);
// Opens a page (split 17, memo 15, misc 14) for the entry screen `entry` with its title.
void OpenEntryPage(int page, int entry, const CeString& title);
// Ends every pop-up an entry screen may have open (the pickers, the calendar, the calculator)
// as the program does.
void EndEntryPopups();
// The menu-bar buttons of an entry screen: Save, Cancel, New Item, the spacers, Help and the
// program menu while active; Delete, Duplicate and Info while the similar-transactions list
// holds an entry; the title bar's OK.
void ShowEntryButtons(bool active, bool listed);
