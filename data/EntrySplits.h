// The split rows of the transaction that the income and expense entry screen edits: one table
// for the whole run, which the entry screen fills and hands to DataManager::SaveSplits when the
// entry is stored.
#pragma once

#include <data/SplitTable.h>

extern SplitTable g_EntrySplitTable;
