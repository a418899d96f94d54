// The child runs of the QIF benchmark: each a cold run in a fresh process, printing its figures
// on one line.
#pragma once

// Reads the QIF file "\My Documents\in.qif" of the device folder into its fresh location and
// accepts every row into all accounts, as the import screen does (its reloads included), then
// exports every account into "\My Documents\out.qif"; last writes the exported bytes (held in
// memory) into another file and syncs it, the export's floor. Prints
// "<import ms> <import cpu ms> <resident kB before> <peak kB after the import> <stored>
//  <export ms> <export floor ms> <peak kB after the export>".
int QifImportChild(const char* deviceFolder);

// The import's floor: reads the bytes of the QIF file and inserts one row a transaction, its
// fields as text columns, into one table of a new SQLite file made as the layer makes its files,
// in one transaction. Prints "<ms> <cpu ms> <peak kB> <rows>".
int QifFloorChild(const char* qifFile, const char* databaseFile);
