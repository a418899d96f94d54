// The labels of the category kinds and their texts. A label is a text with a marker character
// in front ("@Income"); the start-up resolves each label into the text it stands for.
#pragma once

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

// The labels of the two category kinds; "@Income" and "@Expense" until the start-up resolves
// them (ResolveLabel) into "Income" and "Expense".
extern CeString g_IncomeLabel;
extern CeString g_ExpenseLabel;
// The marker label, the one character U+2222, resolved at start-up like the others.
extern CeString g_MarkerLabel;

// From labels to texts, consulted by ResolveLabel; empty unless someone adds entries.
extern CeStringMap g_LabelMap;

// `text` := the label map's text for `label` when it has one, else the label without its first
// character ("@Income" gives "Income"; a one-character label gives the empty text).
void ResolveLabel(const CeString& label, CeString& text);
