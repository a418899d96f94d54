// The deletions the account screens offer after the user's Yes: a stored entry (both sides of a
// transfer and its split rows) or an account (with every transaction booked on it). Each is one
// commit in the data layer; a deletion that cannot be stored changes nothing, and the user is
// told, so that a screen never moves on as if the record were gone.
#pragma once

#include <platform/propdb.h>

// Deletes the stored entry. True when the deletion is stored; otherwise the entry and the tables
// are as stored, and a message says it could not be deleted (that the storage is full, when it
// is).
bool DeleteEntryOrTell(CEOID objectId);

// Deletes the account and every transaction booked on it. True when the deletion is stored;
// otherwise the account, its transactions and the tables are as stored, and a message says so
// (that the storage is full, when it is).
bool DeleteAccountOrTell(CEOID objectId);
