#include "Platform/AppKit/Views.h"

#include <algorithm>

View::View(const KitRect& frame) : m_Frame(frame)
{
    m_Bounds.width = frame.width;
    m_Bounds.height = frame.height;
}

View::~View()
{
    RemoveFromSuperview();
    for (View* view : m_Subviews)
        view->m_Superview = nullptr;
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end())
        return;
    m_Subviews.erase(it);
    m_Subviews.push_back(view);
}

void ImageView::SetImageFile(const std::string& path)
{
    m_ImageFile = path;
}

namespace
{
bool s_AnimationsEnabled = true;
int s_StatusBarOrientation = 1;
} // namespace

void SetViewAnimationsEnabled(bool enabled)
{
    s_AnimationsEnabled = enabled;
}

bool AreViewAnimationsEnabled()
{
    return s_AnimationsEnabled;
}

void SetStatusBarOrientation(int orientation)
{
    s_StatusBarOrientation = orientation;
}

int GetStatusBarOrientation()
{
    return s_StatusBarOrientation;
}

std::vector<std::string>& AnimationTransactionLog()
{
    static std::vector<std::string> log;
    return log;
}

void BeginAnimationTransaction()
{
    AnimationTransactionLog().push_back("begin");
}

void CommitAnimationTransaction()
{
    AnimationTransactionLog().push_back("commit");
}
