#pragma once

// The main run loop of the application: work scheduled for the next turn and the display links attached to it.
// One turn runs the work that was queued before the turn began (work queued during the turn waits for the next
// one), then fires every display link whose time has come. When there is nothing to do the loop sleeps until the
// next display link is due. Main thread only, except Perform, which any thread may call.

#include <functional>
#include <mutex>
#include <vector>

class DisplayLink;

class RunLoop
{
public:
    RunLoop();
    ~RunLoop();

    // The process's main run loop.
    static RunLoop& Main();

    // Queues a function for the next turn (the "perform after a delay of 0" of the application kit).
    void Perform(std::function<void()> work);

    void AddDisplayLink(DisplayLink* link);
    void RemoveDisplayLink(DisplayLink* link);

    // Runs turns until Stop is called. Returns at once when the loop has neither work nor display links.
    void Run();
    // One turn; waits for the next display link when nothing else is pending and wait is true.
    // False when there was nothing to do at all (no work, no display link).
    bool RunOnce(bool wait = true);
    void Stop();
    bool IsStopRequested() const { return m_Stop; }

    // Number of turns run so far.
    unsigned long GetTurnCount() const { return m_Turns; }

private:
    std::mutex m_WorkMutex;
    std::vector<std::function<void()> > m_Work;
    std::vector<DisplayLink*> m_Links;
    bool m_Stop = false;
    unsigned long m_Turns = 0;
};
