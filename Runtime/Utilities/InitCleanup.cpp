#include "Runtime/Utilities/InitCleanup.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

namespace
{
    struct InitCleanupEntry
    {
        int order;
        InitCleanupFunc init;
        InitCleanupFunc cleanup;
    };

    // Plain data with zero initialisation, so static initialisers of any translation unit may register into it.
    InitCleanupEntry s_Entries[kMaxInitCleanupEntries];
    int s_Count;
}

void RegisterInitCleanup(InitCleanupFunc init, InitCleanupFunc cleanup, int order)
{
    if (s_Count >= kMaxInitCleanupEntries)
    {
        ErrorString("Too many init/cleanup entries registered");
        return;
    }
    s_Entries[s_Count].order = order;
    s_Entries[s_Count].init = init;
    s_Entries[s_Count].cleanup = cleanup;
    ++s_Count;
}

void RunRegisteredInits()
{
    std::stable_sort(s_Entries, s_Entries + s_Count,
                     [](const InitCleanupEntry& a, const InitCleanupEntry& b) { return a.order < b.order; });
    // The count is read again each turn: an init function may register further entries.
    for (int i = 0; i < s_Count; ++i)
    {
        if (s_Entries[i].init != nullptr)
            s_Entries[i].init();
    }
}

void RunRegisteredCleanups()
{
    for (int i = s_Count - 1; i >= 0; --i)
    {
        if (s_Entries[i].cleanup != nullptr)
            s_Entries[i].cleanup();
    }
}

int GetInitCleanupCount()
{
    return s_Count;
}
