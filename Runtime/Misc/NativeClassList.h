#pragma once

// The start-up class list of this build: hands every engine class that the build contains to the class registry,
// in the list's fixed order. Classes of the list whose implementation is not part of the build are skipped and stay
// undeclared. The list lives at the player layer, the lowest that sees every module it names; the modules below
// know nothing of it.
void RegisterNativeClasses();

struct NativeClassEntry
{
    int classID;
    const char* name;
    void (*registerFunc)();
    void (*initFunc)();
    void (*graphicsInitFunc)();
    void (*cleanupFunc)();
};
// The list, with a null register function for classes not built; the count is written to count.
const NativeClassEntry* GetNativeClassList(int& count);
