#pragma once

// Views, view controllers and windows as far as the engine's launch and orientation code uses them: frames and
// bounds in points, a rotation transform, the content scale, the autoresizing mask and the view tree; an image view
// that records the image file it shows; an activity indicator that records its style and whether it spins; a
// window with its root view controller. View animations and animation transactions are recorded, nothing moves.

#include <string>
#include <vector>

struct KitRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

class View
{
public:
    explicit View(const KitRect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const KitRect& GetFrame() const { return m_Frame; }
    void SetFrame(const KitRect& frame) { m_Frame = frame; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    const KitRect& GetBounds() const { return m_Bounds; }
    void SetBounds(const KitRect& bounds) { m_Bounds = bounds; }
    // The rotation of the view's transform, in radians.
    float GetRotation() const { return m_Rotation; }
    void SetRotation(float radians) { m_Rotation = radians; }
    float GetContentScaleFactor() const { return m_ContentScale; }
    void SetContentScaleFactor(float scale) { m_ContentScale = scale; }
    int GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool on) { m_MultipleTouch = on; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool on) { m_ExclusiveTouch = on; }

    // The tree: a subview is not owned by its superview.
    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }

    virtual void LayoutSubviews() {}

private:
    KitRect m_Frame;
    KitRect m_Bounds;
    float m_Rotation = 0.0f;
    float m_ContentScale = 1.0f;
    int m_AutoresizingMask = 0;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_Hidden = false;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
};

// Shows the image of a file; no file (or one that does not exist) shows nothing.
class ImageView : public View
{
public:
    using View::View;
    void SetImageFile(const std::string& path);
    const std::string& GetImageFile() const { return m_ImageFile; }
    bool HasImage() const { return !m_ImageFile.empty(); }

private:
    std::string m_ImageFile;
};

class ActivityIndicatorView : public View
{
public:
    ActivityIndicatorView(int style, const KitRect& frame) : View(frame), m_Style(style) {}
    int GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    void SetCenter(float x, float y) { m_CenterX = x, m_CenterY = y; }
    float GetCenterX() const { return m_CenterX; }
    float GetCenterY() const { return m_CenterY; }

private:
    int m_Style;
    bool m_Animating = false;
    float m_CenterX = 0, m_CenterY = 0;
};

class ViewController
{
public:
    virtual ~ViewController() = default;
    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    // The platform's interface orientation (1 portrait, 2 upside down, 3 and 4 landscape).
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    void SetWantsFullScreenLayout(bool on) { m_FullScreenLayout = on; }
    bool WantsFullScreenLayout() const { return m_FullScreenLayout; }

private:
    View* m_View = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_FullScreenLayout = false;
};

class Window : public View
{
public:
    using View::View;
    ViewController* GetRootViewController() const { return m_Root; }
    void SetRootViewController(ViewController* controller) { m_Root = controller; }
    void MakeKeyAndVisible() { m_KeyAndVisible = true; }
    bool IsKeyAndVisible() const { return m_KeyAndVisible; }

private:
    ViewController* m_Root = nullptr;
    bool m_KeyAndVisible = false;
};

// Whether view changes animate (a switch only), the status bar's orientation, and the animation transactions begun
// and committed (in order: "begin", "commit").
void SetViewAnimationsEnabled(bool enabled);
bool AreViewAnimationsEnabled();
void SetStatusBarOrientation(int orientation);
int GetStatusBarOrientation();
void BeginAnimationTransaction();
void CommitAnimationTransaction();
std::vector<std::string>& AnimationTransactionLog();
