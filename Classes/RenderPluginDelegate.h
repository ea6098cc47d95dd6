#pragma once

// Render plug-ins follow the main display's rendering surface and the application's life cycle through the
// application controller's render delegate. Callbacks are optional: the controller and the display code go through
// CallRenderDelegate / CallRenderDelegateWithArg, which send a callback only when the delegate answers it.

#include <vector>

struct VexilRenderingSurface;
struct RenderingSurfaceParams;

enum RenderPluginSelector
{
    kSelMainDisplayInited = 0,            // argument: VexilRenderingSurface*
    kSelOnBeforeMainDisplaySurfaceRecreate, // argument: RenderingSurfaceParams* (the delegate may change them)
    kSelOnAfterMainDisplaySurfaceRecreate,
    kSelOnOrientationChange,               // argument: the engine orientation, as an integer in the pointer slot
    kSelOnFrameResolved,
    kSelOnDidBecomeActive,
    kSelOnWillResignActive,
    kSelOnDidReceiveMemoryWarning,
    kSelOnWillTerminate,
    // Life-cycle listener selectors, bound to the application's notifications.
    kSelDidFinishLaunching,
    kSelDidBecomeActive,
    kSelWillResignActive,
    kSelDidEnterBackground,
    kSelWillEnterForeground,
    kSelWillTerminate,
    kRenderPluginSelectorCount
};

const char* RenderPluginSelectorName(RenderPluginSelector selector);

// The object-runtime view of a delegate: it says which selectors it answers and performs them.
class RenderPluginResponder
{
public:
    virtual ~RenderPluginResponder() {}
    virtual bool RespondsToSelector(RenderPluginSelector selector) const = 0;
    virtual void PerformSelector(RenderPluginSelector selector, void* argument) = 0;
};

// The base delegate: it answers mainDisplayInited:, which keeps the surface and registers the delegate as a
// life-cycle listener. Subclasses answer more by overriding RespondsToSelector and PerformSelector.
class RenderPluginDelegate : public RenderPluginResponder
{
public:
    ~RenderPluginDelegate() override;
    bool RespondsToSelector(RenderPluginSelector selector) const override;
    void PerformSelector(RenderPluginSelector selector, void* argument) override;
    virtual void MainDisplayInited(VexilRenderingSurface* surface);

    VexilRenderingSurface* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

protected:
    VexilRenderingSurface* m_MainDisplaySurface = nullptr;
};

// Forwards every callback to the delegates of its array, in order, each only when it answers.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    bool RespondsToSelector(RenderPluginSelector selector) const override;
    void PerformSelector(RenderPluginSelector selector, void* argument) override;
    void MainDisplayInited(VexilRenderingSurface* surface) override;

    void CallSelectorOnArray(RenderPluginSelector selector, void* argument = nullptr);

    const std::vector<RenderPluginResponder*>& GetDelegateArray() const { return m_DelegateArray; }
    void SetDelegateArray(const std::vector<RenderPluginResponder*>& delegates) { m_DelegateArray = delegates; }

private:
    std::vector<RenderPluginResponder*> m_DelegateArray;
};

// The application controller's render delegate (none by default); not owned.
void SetRenderDelegate(RenderPluginResponder* delegate);
RenderPluginResponder* GetRenderDelegate();

void CallRenderDelegate(RenderPluginSelector selector);
void CallRenderDelegateWithArg(RenderPluginSelector selector, void* argument);

// For each life-cycle listener selector the listener answers, observes the matching application notification
// (any object). The listener stays registered while it lives; its destructor removes it.
void RegisterLifecycleListener(RenderPluginResponder* listener);
