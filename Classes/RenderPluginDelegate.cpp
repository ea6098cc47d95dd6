#include "Classes/RenderPluginDelegate.h"

#include "Platform/AppKit/NotificationCenter.h"

namespace
{
RenderPluginResponder* s_RenderDelegate = nullptr;

const char* const kSelectorNames[kRenderPluginSelectorCount] = {
    "mainDisplayInited:",
    "onBeforeMainDisplaySurfaceRecreate:",
    "onAfterMainDisplaySurfaceRecreate",
    "onOrientationChange:",
    "onFrameResolved",
    "onDidBecomeActive",
    "onWillResignActive",
    "onDidReceiveMemoryWarning",
    "onWillTerminate",
    "didFinishLaunching:",
    "didBecomeActive:",
    "willResignActive:",
    "didEnterBackground:",
    "willEnterForeground:",
    "willTerminate:",
};

struct ListenerBinding
{
    RenderPluginSelector selector;
    const char* const* notification;
};

const ListenerBinding kListenerTable[] = {
    {kSelDidFinishLaunching, &kApplicationDidFinishLaunchingNotification},
    {kSelDidBecomeActive, &kApplicationDidBecomeActiveNotification},
    {kSelWillResignActive, &kApplicationWillResignActiveNotification},
    {kSelDidEnterBackground, &kApplicationDidEnterBackgroundNotification},
    {kSelWillEnterForeground, &kApplicationWillEnterForegroundNotification},
    {kSelWillTerminate, &kApplicationWillTerminateNotification},
};
} // namespace

const char* RenderPluginSelectorName(RenderPluginSelector selector)
{
    return selector >= 0 && selector < kRenderPluginSelectorCount ? kSelectorNames[selector] : "";
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    NotificationCenter::Default().RemoveObserver(static_cast<RenderPluginResponder*>(this));
}

bool RenderPluginDelegate::RespondsToSelector(RenderPluginSelector selector) const
{
    return selector == kSelMainDisplayInited;
}

void RenderPluginDelegate::PerformSelector(RenderPluginSelector selector, void* argument)
{
    if (selector == kSelMainDisplayInited)
        MainDisplayInited(static_cast<VexilRenderingSurface*>(argument));
}

void RenderPluginDelegate::MainDisplayInited(VexilRenderingSurface* surface)
{
    m_MainDisplaySurface = surface;
    RegisterLifecycleListener(this);
}

bool RenderPluginArrayDelegate::RespondsToSelector(RenderPluginSelector selector) const
{
    // The array delegate answers every forwarding callback; listener selectors only as its own class does.
    return selector <= kSelOnWillTerminate;
}

void RenderPluginArrayDelegate::PerformSelector(RenderPluginSelector selector, void* argument)
{
    if (selector == kSelMainDisplayInited)
    {
        MainDisplayInited(static_cast<VexilRenderingSurface*>(argument));
        return;
    }
    if (selector < kSelOnBeforeMainDisplaySurfaceRecreate || selector > kSelOnWillTerminate)
        return;
    const bool withArgument = selector == kSelOnBeforeMainDisplaySurfaceRecreate || selector == kSelOnOrientationChange;
    CallSelectorOnArray(selector, withArgument ? argument : nullptr);
}

void RenderPluginArrayDelegate::MainDisplayInited(VexilRenderingSurface* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    CallSelectorOnArray(kSelMainDisplayInited, surface);
}

void RenderPluginArrayDelegate::CallSelectorOnArray(RenderPluginSelector selector, void* argument)
{
    // A copy: a callback may replace the array.
    std::vector<RenderPluginResponder*> delegates = m_DelegateArray;
    for (RenderPluginResponder* delegate : delegates)
        if (delegate && delegate->RespondsToSelector(selector))
            delegate->PerformSelector(selector, argument);
}

void SetRenderDelegate(RenderPluginResponder* delegate)
{
    s_RenderDelegate = delegate;
}

RenderPluginResponder* GetRenderDelegate()
{
    return s_RenderDelegate;
}

void CallRenderDelegate(RenderPluginSelector selector)
{
    if (s_RenderDelegate && s_RenderDelegate->RespondsToSelector(selector))
        s_RenderDelegate->PerformSelector(selector, nullptr);
}

void CallRenderDelegateWithArg(RenderPluginSelector selector, void* argument)
{
    if (s_RenderDelegate && s_RenderDelegate->RespondsToSelector(selector))
        s_RenderDelegate->PerformSelector(selector, argument);
}

void RegisterLifecycleListener(RenderPluginResponder* listener)
{
    if (!listener)
        return;
    for (const ListenerBinding& binding : kListenerTable)
    {
        if (!listener->RespondsToSelector(binding.selector))
            continue;
        RenderPluginSelector selector = binding.selector;
        NotificationCenter::Default().AddObserver(listener, *binding.notification, nullptr,
                                                  [listener, selector](const Notification& notification) {
                                                      listener->PerformSelector(selector,
                                                                                const_cast<void*>(notification.object));
                                                  });
    }
}
