/*
 * Gives the one definition of the split table that the header declares extern.
 */
#include <data/EntrySplits.h>

SplitTable g_EntrySplitTable;
