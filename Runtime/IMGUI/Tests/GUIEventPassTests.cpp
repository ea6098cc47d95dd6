// The GUI manager's event pass over script-like behaviours: depth order with the windows slotted in, use of events,
// keyboard focus and Tab navigation, the clip stack, control IDs, the event filters and the windows.
#include "Runtime/IMGUI/Tests/IMGUITestEnvironment.h"

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Utilities/LogAssert.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Log;
std::vector<std::string> g_Messages;

void RecordMessage(const std::string& message, const std::string&, LogType)
{
    g_Messages.push_back(message);
}

int CountMessages(const std::string& text)
{
    int count = 0;
    for (const std::string& m : g_Messages)
        count += m.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// A behaviour with an OnGUI made of a C++ function; never dereferenced as a Behaviour by the manager.
struct FakeGUIBehaviour
{
    std::string name;
    int depth = 0;
    GUIIDList ids;
    ManagerListLink link;
    std::function<void(GUIState&)> onGUI;
    bool disabled = false;

    FakeGUIBehaviour(const std::string& n, int d) : name(n), depth(d), link(reinterpret_cast<Behaviour*>(this)) {}
};

FakeGUIBehaviour* Fake(Behaviour* b)
{
    return reinterpret_cast<FakeGUIBehaviour*>(b);
}

bool RunFake(Behaviour* b, int, int)
{
    FakeGUIBehaviour* fake = Fake(b);
    GUIState& state = GetGUIState();
    state.clip.BeginPass(state.GetEvent());
    state.BeginOnGUI(&fake->ids);
    state.depth = fake->depth;
    if (fake->disabled)
        state.enabled = false;
    const int type = state.GetEvent().type;
    if (type != kGUILayout)
        g_Log.push_back(fake->name + ":" + std::to_string(GetEventType(state, state.GetEvent())));
    if (fake->onGUI)
        fake->onGUI(state);
    state.EndOnGUI();
    state.clip.EndPass(state.GetEvent());
    return state.GetEvent().type == kGUIUsed;
}

GUIIDList* FakeIDs(Behaviour* b)
{
    return &Fake(b)->ids;
}

std::function<void(GUIWindow&)> g_WindowFunction;

void CallFakeWindow(GUIWindow& window)
{
    GUIState& state = GetGUIState();
    if (state.GetEvent().type != kGUILayout)
        g_Log.push_back("win" + std::to_string(window.id) + ":" + std::to_string(state.GetEvent().type));
    if (g_WindowFunction)
        g_WindowFunction(window);
}

const GUIManagerHooks kHooks = {nullptr, &RunFake, &FakeIDs, nullptr, nullptr};
const GUIWindowHooks kWindowHooks = {&CallFakeWindow, nullptr, nullptr};

InputEvent MakeEvent(int type, float x = 0, float y = 0)
{
    InputEvent e;
    e.type = type;
    e.mousePosition[0] = x;
    e.mousePosition[1] = y;
    return e;
}

InputEvent KeyEvent(uint16_t character, int modifiers = 0)
{
    InputEvent e = MakeEvent(kGUIKeyDown);
    e.character = character;
    e.modifiers = modifiers;
    return e;
}

class GUIEventPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIManager();
        SetGUIManagerHooks(&kHooks);
        SetGUIWindowHooks(&kWindowHooks);
        SetLogMessageHook(&RecordMessage);
        g_Log.clear();
        g_Messages.clear();
        g_WindowFunction = nullptr;
        GetGUISharedIDs().hotControl = 0;
    }
    void TearDown() override
    {
        SetLogMessageHook(nullptr);
        behaviours.clear();
        DestroyGUIManager();
        SetGUIManagerHooks(nullptr);
        SetGUIWindowHooks(nullptr);
        GetGUISharedIDs().hotControl = 0;
    }
    FakeGUIBehaviour& Add(const std::string& name, int depth)
    {
        behaviours.push_back(std::make_unique<FakeGUIBehaviour>(name, depth));
        GetGUIManager()->AddGUIBehaviour(behaviours.back()->link);
        return *behaviours.back();
    }
    void Send(const InputEvent& e)
    {
        GetGUIManager()->QueueEvent(e);
        GetGUIManager()->ProcessQueuedEvents();
    }
    std::string TakeLog()
    {
        std::string out;
        for (const std::string& s : g_Log)
            out += (out.empty() ? "" : " ") + s;
        g_Log.clear();
        return out;
    }
    std::vector<std::unique_ptr<FakeGUIBehaviour>> behaviours;
};
} // namespace

TEST_F(GUIEventPassTest, InputGoesFrontToBackAndPaintingBackToFrontWithTheWindowsBetween)
{
    GUIStyle style;
    for (int depth : {2, 1, 0, -1})
    {
        FakeGUIBehaviour& b = Add(std::to_string(depth), depth);
        if (depth == 0)
            b.onGUI = [](GUIState&) { DeclareWindow(7, Rectf(100, 100, 50, 50), 1, GUIContentValue(), 0, 0, false, false); };
    }
    Send(MakeEvent(kGUIMouseDown, 120, 120));
    EXPECT_EQ(TakeLog(), "-1:0 0:0 win7:0 1:0 2:0");
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(TakeLog(), "2:7 1:7 win7:7 0:7 -1:7");

    // All at depth 0: input reaches the windows just before the last behaviour, painting after the first.
    for (auto& b : behaviours)
        b->depth = 0;
    Send(MakeEvent(kGUIMouseDown, 120, 120));
    EXPECT_EQ(TakeLog(), "2:0 1:0 0:0 win7:0 -1:0");
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(TakeLog(), "-1:7 win7:7 0:7 1:7 2:7");
}

TEST_F(GUIEventPassTest, ButtonClicksCompleteOnTheUpInsideAndMouseDownOnNothingDropsKeyboardFocus)
{
    GUIStyle style;
    std::vector<std::string> results;
    FakeGUIBehaviour& b = Add("b", 0);
    b.onGUI = [&](GUIState& state) {
        const int type = state.GetEvent().type;
        const bool clicked = DoButton(Rectf(10, 10, 80, 20), GUIContentValue(), style);
        if (type != kGUILayout && type != kGUIRepaint)
            results.push_back(std::to_string(type) + (clicked ? "=true" : "=false"));
    };
    struct Case
    {
        std::vector<InputEvent> events;
        std::vector<std::string> expected;
        int hotAfter;
    } cases[] = {
        {{MakeEvent(kGUIMouseDown, 20, 15), MakeEvent(kGUIMouseUp, 25, 15)}, {"0=false", "1=true"}, 0},
        {{MakeEvent(kGUIMouseDown, 20, 15), MakeEvent(kGUIMouseUp, 200, 150)}, {"0=false", "1=false"}, 0},
        {{MakeEvent(kGUIMouseDown, 200, 150), MakeEvent(kGUIMouseUp, 20, 15)}, {"0=false", "1=false"}, 0},
        {{MakeEvent(kGUIMouseDown, 20, 15)}, {"0=false"}, -1},
    };
    for (const Case& c : cases)
    {
        results.clear();
        for (const InputEvent& e : c.events)
            GetGUIManager()->QueueEvent(e);
        GetGUIManager()->ProcessQueuedEvents();
        EXPECT_EQ(results, c.expected);
        if (c.hotAfter == 0)
            EXPECT_EQ(GetGUISharedIDs().hotControl, 0);
        else
            EXPECT_NE(GetGUISharedIDs().hotControl, 0);
        GetGUISharedIDs().hotControl = 0;
    }
    // Space with keyboard focus clicks.
    const int id = b.ids.entries.at(0).id;
    GetGUIManager()->GetKeyboardState().keyboardControl = id;
    results.clear();
    Send(KeyEvent(' '));
    EXPECT_EQ(results, std::vector<std::string>({"4=true"}));
    // A used mouse down keeps the keyboard control; one on empty space clears it.
    Send(MakeEvent(kGUIMouseDown, 20, 15));
    EXPECT_EQ(GetGUIManager()->GetKeyboardState().keyboardControl, id);
    Send(MakeEvent(kGUIMouseUp, 20, 15));
    Send(MakeEvent(kGUIMouseDown, 300, 300));
    EXPECT_EQ(GetGUIManager()->GetKeyboardState().keyboardControl, 0);
    GetGUIManager()->RepaintGUI();
    EXPECT_FALSE(GetGUIManager()->GetMouseUsed()) << "nothing drawn under the mouse";
}

TEST_F(GUIEventPassTest, ADisabledGUISeesOnlyRepaintLayoutAndUsed)
{
    FakeGUIBehaviour& b = Add("b", 0);
    b.disabled = true;
    std::string seen;
    b.onGUI = [&](GUIState& state) { seen += std::to_string(GetEventType(state, state.GetEvent())) + ","; };
    for (int type : {kGUIMouseDown, kGUIMouseUp, kGUIMouseDrag, kGUIKeyDown, kGUIKeyUp, kGUIScrollWheel, kGUIUsed})
        Send(MakeEvent(type));
    GetGUIManager()->RepaintGUI();
    // Each event is preceded by its layout pass.
    EXPECT_EQ(seen, "8,11,8,11,8,11,8,11,8,11,8,11,8,12,8,7,");
}

TEST_F(GUIEventPassTest, TabCyclesFocusableControlsAcrossBehavioursAndWraps)
{
    auto fields = [](GUIState& state) {
        state.GetControlID(1, 1);
        state.GetControlID(99, 0); // not focusable
    };
    FakeGUIBehaviour& a = Add("a", 0);
    FakeGUIBehaviour& b = Add("b", 0);
    a.onGUI = fields;
    b.onGUI = fields;
    GetGUIManager()->RepaintGUI();
    const int idA = a.ids.entries.at(0).id, idB = b.ids.entries.at(0).id;
    auto focus = [&]() { return GetGUIManager()->GetKeyboardState().keyboardControl; };
    Send(KeyEvent('\t'));
    EXPECT_EQ(focus(), idA);
    Send(KeyEvent('\t'));
    EXPECT_EQ(focus(), idB);
    Send(KeyEvent(25));
    EXPECT_EQ(focus(), idA) << "character 25 is a Tab too, and Tab wraps";
    Send(KeyEvent('\t', 1));
    EXPECT_EQ(focus(), idB) << "Shift-Tab goes back, wrapping";
    Send(KeyEvent('\t', 1));
    EXPECT_EQ(focus(), idA);
    GetGUIManager()->GetKeyboardState().keyboardControl = 0;
    Send(KeyEvent('\t', 1));
    EXPECT_EQ(focus(), idB) << "Shift-Tab without focus takes the last control of the last list";
}

TEST_F(GUIEventPassTest, NamedControlsAreFocusedByName)
{
    FakeGUIBehaviour& a = Add("a", 0);
    std::string name;
    bool focusFirst = false;
    a.onGUI = [&](GUIState& state) {
        state.SetNextControlName("first");
        state.GetControlID(1, 1);
        state.SetNextControlName("second");
        state.GetControlID(1, 1);
        if (focusFirst)
            state.FocusControl("first");
        name = state.GetNameOfFocusedControl();
    };
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(name, "");
    focusFirst = true;
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(name, "first");
    EXPECT_EQ(GetGUIManager()->GetKeyboardState().keyboardControl, a.ids.entries.at(0).id);
    focusFirst = false;
    GetGUIManager()->GetKeyboardState().keyboardControl = 0;
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(name, "");
}

TEST_F(GUIEventPassTest, ControlIDsAreStableAndAUsedEventGetsMinusOne)
{
    FakeGUIBehaviour& a = Add("a", 0);
    std::vector<int> ids;
    bool insert = false;
    a.onGUI = [&](GUIState& state) {
        ids.clear();
        if (insert)
            ids.push_back(state.GetControlID(5, 0));
        ids.push_back(state.GetControlID(1, 0));
        ids.push_back(state.GetControlID(2, 0));
    };
    GetGUIManager()->RepaintGUI();
    const std::vector<int> first = ids;
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(ids, first);
    insert = true;
    GetGUIManager()->RepaintGUI();
    EXPECT_NE(ids[1], first[0]) << "a control inserted in front gives the later ones fresh IDs";
    Send(MakeEvent(kGUIUsed));
    EXPECT_EQ(ids, std::vector<int>({-1, -1, -1}));
}

TEST_F(GUIEventPassTest, ClipStackRewritesTheMouseAndReportsMisuse)
{
    FakeGUIBehaviour& a = Add("a", 0);
    std::vector<float> seen;
    bool unbalanced = false;
    a.onGUI = [&](GUIState& state) {
        InputEvent& e = state.GetEvent();
        state.clip.Push(e, Rectf(0, 0, 300, 300), Vector2f(0, 0), Vector2f(0, 0), false);
        state.clip.Push(e, Rectf(-20, 30, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        seen = {e.mousePosition[0], e.mousePosition[1], state.clip.IsMouseInClip() ? 1.f : 0.f,
                state.clip.GetVisibleRect().x, state.clip.GetTop()->physicalRect.x};
        state.clip.Push(e, Rectf(500, 500, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        seen.push_back(state.clip.GetTop()->physicalRect.width);
        seen.push_back(state.clip.IsMouseInClip() ? 1.f : 0.f);
        state.clip.Pop(e);
        state.clip.Pop(e);
        if (!unbalanced)
        {
            state.clip.Pop(e);
            state.clip.Pop(e);
        }
    };
    InputEvent down = MakeEvent(kGUIMouseDown, 10, 40);
    Send(down);
    // Local coordinates start at the rect's own origin though its left part is cut away.
    EXPECT_EQ(seen, std::vector<float>({30, 10, 1, 20, 0, 0, 0}));
    EXPECT_EQ(CountMessages("Invalid GUIClip stack popping"), 2) << "once per pass: layout and mouse down";
    g_Messages.clear();
    unbalanced = true;
    Send(down);
    EXPECT_EQ(CountMessages("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                            "balanced)"),
              2);
    g_Messages.clear();
    Send(MakeEvent(kGUIUsed));
    EXPECT_EQ(CountMessages("pushing more GUIClips"), 1) << "only the layout pass before a used event reports";

    GUIClipStack clip;
    InputEvent e;
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.BeginPass(e);
    clip.SetMatrix(e, scale);
    Matrix4x4f flat;
    flat.SetScale(Vector3f(1, 1, 0));
    clip.SetMatrix(e, flat);
    EXPECT_EQ(CountMessages("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                            "you scale by 0 on Z-axis?"),
              1);
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2.0f);
    // A scroll wheel keeps its delta through pushes.
    InputEvent wheel = MakeEvent(kGUIScrollWheel, 5, 5);
    wheel.delta[0] = 0;
    wheel.delta[1] = 3;
    clip.BeginPass(wheel);
    clip.Push(wheel, Rectf(1, 1, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(wheel.delta[1], 3.0f);
    const Matrix4x4f m = MakeClipTextureMatrix(Rectf(0, 0, 100, 50));
    EXPECT_FLOAT_EQ(m.Get(0, 0), 0.00875f);
    EXPECT_FLOAT_EQ(m.Get(1, 3), 0.0625f);
}

TEST_F(GUIEventPassTest, WindowsFocusRaiseDragAndDisappearWhenNotDeclared)
{
    FakeGUIBehaviour& a = Add("a", 0);
    bool declareSecond = true;
    Rectf rect1(0, 0, 100, 100);
    a.onGUI = [&](GUIState&) {
        // As scripts do, the rect given back is the one declared next time.
        rect1 = DeclareWindow(1, rect1, 1, GUIContentValue(), 0, 0, false, false);
        if (declareSecond)
            DeclareWindow(2, Rectf(50, 50, 100, 100), 1, GUIContentValue(), 0, 0, false, false);
    };
    g_WindowFunction = [](GUIWindow&) { DragWindow(Rectf(0, 0, 100, 20)); };
    GetGUIManager()->RepaintGUI();
    GUIWindowList* list = GetGUIManager()->GetKeyboardState().windows;
    ASSERT_NE(list, nullptr);
    // Declared in order 1, 2: both depth -1, sorted stably; a click on the overlap raises the one found first.
    Send(MakeEvent(kGUIMouseDown, 140, 140));
    EXPECT_EQ(list->focusedWindow, 2);
    EXPECT_EQ(list->windows.front()->id, 2);
    EXPECT_EQ(list->windows[0]->depth, 0);
    EXPECT_EQ(list->windows[1]->depth, 1);
    Send(MakeEvent(kGUIMouseUp, 140, 140));
    Send(MakeEvent(kGUIMouseDown, 400, 400));
    EXPECT_EQ(list->focusedWindow, -1) << "a click outside every window unfocuses";

    // Drag window 1 by its title (window 2 does not cover (10, 10)); the drag goes on outside the window.
    TakeLog();
    Send(MakeEvent(kGUIMouseDown, 10, 10));
    EXPECT_EQ(list->focusedWindow, 1);
    InputEvent drag = MakeEvent(kGUIMouseDrag, 340, 230);
    Send(drag);
    drag.mousePosition[0] = 40;
    drag.mousePosition[1] = 30;
    Send(drag);
    Send(MakeEvent(kGUIMouseUp, 40, 30));
    EXPECT_EQ(GetGUISharedIDs().hotControl, 0);
    GUIWindow* one = list->FindWindow(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->rect, Rectf(30, 20, 100, 100));
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(list->FindWindow(1)->rect, Rectf(30, 20, 100, 100)) << "the moved rect survives one declaration";

    declareSecond = false;
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(list->FindWindow(2), nullptr) << "an undeclared window goes at the layout";
    DragWindow(Rectf());
    EXPECT_EQ(CountMessages("Dragwindow can only be called within a window callback"), 1);
}

TEST_F(GUIEventPassTest, AModalWindowTakesInputAndRefusesASecondModal)
{
    FakeGUIBehaviour& a = Add("a", 0);
    a.onGUI = [&](GUIState&) {
        DeclareWindow(1, Rectf(0, 0, 100, 100), 1, GUIContentValue(), 0, 0, true, true);
        DeclareWindow(2, Rectf(10, 10, 10, 10), 1, GUIContentValue(), 0, 0, true, true);
    };
    GetGUIManager()->RepaintGUI();
    EXPECT_GE(CountMessages("You cannot show two modal windows at once"), 1);
    TakeLog();
    Send(MakeEvent(kGUIMouseDown, 300, 300));
    EXPECT_EQ(TakeLog(), "win1:0 a:11") << "the modal window sees the click first; outside, it becomes Ignore";
    GetGUIManager()->RepaintGUI();
    EXPECT_EQ(TakeLog(), "a:7 win1:7") << "the modal window is painted last";
}
