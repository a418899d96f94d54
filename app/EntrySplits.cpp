/*
 * Defines the program-wide split table object, g_EntrySplitTable.
 */
#include <app/EntrySplits.h>

SplitTable g_EntrySplitTable;
