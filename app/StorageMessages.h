// StorageMessages: what the user is told when the device's storage fails the program. A store
// call's error says whether the storage is damaged, read-only or full; each thing the program
// was doing has its own message for each, so that nobody reads "not found" for a damaged file.
// The texts come from the string table (through the language file).
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

// What the program was doing when the storage failed it.
enum class StorageAction {
    kBackup,        // a backup into a file
    kRestore,       // a restore from a backup
    kMove,          // the data copied to a new location by the options
    kOpen,          // the data's location opened at the start
    kDeviceStore,   // the device's internal database (the settings) opened at the start
    kMakeFile,      // a new data file made where the user chose one
    kRecurringRun,  // the recurring transactions due stored by a timed start
    kTimedStart,    // a timed start registered where none is left in the device's internal database
    kNextTimedStart,  // the next timed start registered, or looked up, while one may stay
    kSettings,      // the options' settings written into the device's internal database
};

// The string id that tells the user about `error` during `action`: the action's own text for
// a damaged, read-only, full or busy storage (another program writing to it), `fallback` for
// any other error.
UINT StorageMessage(StorageAction action, DWORD error, UINT fallback);

// How the messages name a location (1 the object store, 2 the volume file at `path`): the
// device's internal database, or the file's path in quotes; and so the live data's location.
CeString LocationName(DWORD locationType, const wchar_t* path);
CeString LiveLocationName();

// Tells the user, in a message box, why the last Open of the data's location failed, naming
// the file: not found, damaged (nothing of it could be read), read-only, the device full, in use
// (another program holds it; for a timed start, `unattended`: its run was not entered, and a
// timed start enters it later), or that it cannot be opened; or, when the settings could not say
// where the data is, what is wrong with the device's internal database that holds them (another
// program writing to it).
void ReportOpenFailure(bool unattended = false);

// Tells the user, in a message box, that the volume file the settings name for the data was
// found empty and is made anew, without what it held; nothing when it was not. Called before
// Open, which makes it anew, so that the file stays as it was until the user was told.
void ReportEmptyVolumeFile();
// The same for a timed start, which leaves the file as it is: what it held is lost, nothing was
// entered, and the next start the user opens makes it anew. Nothing when it was not found empty.
void ReportEmptyVolumeFileLeftAlone();

// Tells, in a message box, that the recurring transactions due were not stored in the live data
// and why (`error`, as CreateDueRecurringTransactions leaves it).
void ReportRecurringRunNotStored(DWORD error);
// Tells, in a message box, that no timed start is registered for the next recurring run, none
// could be, and why (`error`, as KeepRecurrenceWakeup gives it).
void ReportTimedStartNotKept(DWORD error);
// Tells, in a message box, that the next timed start could not be registered (or whether one is
// could not be looked up) and why, while one registered before stays registered.
void ReportNextTimedStartNotRegistered(DWORD error);

// Why a device path the program was given was not taken as the data's location: the error of
// looking at it, or (`newFileNotMade`: nothing was there) of making a new data file there.
struct PathRefusal {
    DWORD error;
    bool newFileNotMade;
};

// Tells the user, in a message box, that `path` was not opened and why: it is longer than the
// settings keep, its name is one the storage gives a data file's companions, its folder is not
// there (or is a file), it is empty, it is a folder or a file of another kind, or a new data file
// could not be made there (read-only, the device full).
void ReportRefusedPath(const CeString& path, const PathRefusal& refusal);

// Tells the user, in a message box, that the old data file at `path` could not be deleted once
// the data had moved, and why (`error`: another program uses it, it or its folder is read-only).
void ReportOldFileNotDeleted(const CeString& path, DWORD error);

// Tells the user, in a message box, which location the last full reload could not read whole
// and how much of it it read (how many records it lacks of how many, how many it read where
// the rest cannot be counted, or none), or that its file is damaged though it was read whole;
// nothing when it read a sound file whole, or one found empty (told before it was opened).
void ReportUnreadRecords();

// Asks whether a copy of the live data may replace what `target` names (as the messages name a
// location) when the last full reload found the live data damaged, so that a copy lacking what
// could not be read never replaces a good backup unasked. True without asking when the data
// was read whole.
bool MayReplaceWithDamagedCopy(const CeString& target);
