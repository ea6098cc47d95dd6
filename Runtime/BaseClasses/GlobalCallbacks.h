#pragma once

// Fixed-size arrays of callbacks raised at fixed moments of the engine's life; raising touches no heap.
class CallbackArray
{
public:
    typedef void (*Callback)();
    enum
    {
        kMaxCallbacks = 6
    };

    CallbackArray() : m_Callbacks() {}
    // Stores the function in the first free slot; when all are taken it is dropped.
    void Register(Callback callback);
    // Clears every slot holding the function.
    void Unregister(Callback callback);
    // Calls every non-null slot, first to last.
    void Invoke();
    Callback GetSlot(int index) const { return m_Callbacks[index]; }

private:
    Callback m_Callbacks[kMaxCallbacks];
};

// The eight arrays; the engine raises array 0 after a level was loaded, 2 after the previous level's objects were
// destroyed, 4 when the global managers were loaded and 6 at the end of graphics start-up.
struct GlobalCallbacks
{
    enum
    {
        kDidLoadLevel = 0,
        kDidUnloadPreviousLevel = 2,
        kGlobalManagersLoaded = 4,
        kGraphicsInitialized = 6,
        kArrayCount = 8
    };
    CallbackArray arrays[kArrayCount];

    CallbackArray& didLoadLevel() { return arrays[kDidLoadLevel]; }
    CallbackArray& didUnloadPreviousLevel() { return arrays[kDidUnloadPreviousLevel]; }
    CallbackArray& globalManagersLoaded() { return arrays[kGlobalManagersLoaded]; }
    CallbackArray& graphicsInitialized() { return arrays[kGraphicsInitialized]; }
};

GlobalCallbacks& GetGlobalCallbacks();

// Optional runtime modules (navigation, state-machine animation, 3D physics, terrain, 2D physics, audio).
typedef void (*RuntimeModuleFunction)();
void RegisterRuntimeModule(RuntimeModuleFunction classRegistration, RuntimeModuleFunction init);
int GetRuntimeModuleCount();
// The module table is filled by the function given the first time (when the table is empty); every module's
// init function then runs in table order.
void InitializeModules(void (*registerModules)() = nullptr);
