#pragma once

// The ordered table of start-up and clean-up steps that static initialisers fill before the engine starts.
// Start-up runs the init functions in ascending order; shutdown runs the cleanup functions in reverse.

typedef void (*InitCleanupFunc)();

enum
{
    kMaxInitCleanupEntries = 40
};

// Appends an entry; either function may be null. An entry past the table's 40 slots is refused with an error.
void RegisterInitCleanup(InitCleanupFunc init, InitCleanupFunc cleanup, int order);

// Sorts the entries by ascending order (equal orders in no guaranteed relative order) and calls every init
// function in table order; entries registered while this runs are run too.
void RunRegisteredInits();

// Calls every cleanup function from the last entry to the first.
void RunRegisteredCleanups();

// The number of registered entries.
int GetInitCleanupCount();
