#include "Platform/AppKit/RunLoop.h"

#include "Platform/AppKit/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <time.h>

RunLoop::RunLoop() {}

RunLoop::~RunLoop()
{
    std::vector<DisplayLink*> links = m_Links;
    for (DisplayLink* link : links)
        link->Invalidate();
}

RunLoop& RunLoop::Main()
{
    static RunLoop* s_Main = new RunLoop();
    return *s_Main;
}

void RunLoop::Perform(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_WorkMutex);
    m_Work.push_back(std::move(work));
}

void RunLoop::AddDisplayLink(DisplayLink* link)
{
    if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end())
        m_Links.push_back(link);
}

void RunLoop::RemoveDisplayLink(DisplayLink* link)
{
    m_Links.erase(std::remove(m_Links.begin(), m_Links.end(), link), m_Links.end());
}

void RunLoop::Stop()
{
    m_Stop = true;
}

void RunLoop::Run()
{
    while (!m_Stop)
    {
        if (!RunOnce(true))
            break;
    }
}

bool RunLoop::RunOnce(bool wait)
{
    ++m_Turns;
    // Links added by this turn's work first fire in the next turn.
    std::vector<DisplayLink*> links = m_Links;
    std::vector<std::function<void()> > work;
    {
        std::lock_guard<std::mutex> lock(m_WorkMutex);
        work.swap(m_Work);
    }
    for (std::function<void()>& item : work)
    {
        item();
        if (m_Stop)
        {
            // Keep what was not run for a later turn, ahead of anything queued meanwhile.
            std::lock_guard<std::mutex> lock(m_WorkMutex);
            size_t done = size_t(&item - work.data()) + 1;
            m_Work.insert(m_Work.begin(), work.begin() + done, work.end());
            return true;
        }
    }

    if (links.empty())
    {
        std::lock_guard<std::mutex> lock(m_WorkMutex);
        return !work.empty() || !m_Work.empty();
    }

    // Fire the links that are due; a callback may add or invalidate links, so walk the copy.
    bool fired = false;
    for (DisplayLink* link : links)
    {
        if (m_Stop)
            break;
        if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end())
            continue;
        double now = link->Now();
        if (link->IsDue(now))
        {
            link->Fire(now);
            fired = true;
        }
    }

    if (!fired && work.empty() && wait && !m_Stop)
    {
        bool hasWork;
        {
            std::lock_guard<std::mutex> lock(m_WorkMutex);
            hasWork = !m_Work.empty();
        }
        if (!hasWork)
        {
            // Sleep until the earliest real-time link is due (virtual links are always due).
            double earliest = INFINITY;
            for (DisplayLink* link : m_Links)
                earliest = std::min(earliest, link->NextFireTime() - link->Now());
            if (earliest > 0.0 && std::isfinite(earliest))
            {
                double capped = std::min(earliest, 0.1);
                timespec ts;
                ts.tv_sec = time_t(capped);
                ts.tv_nsec = long((capped - double(ts.tv_sec)) * 1e9);
                nanosleep(&ts, nullptr);
            }
        }
    }
    return true;
}
