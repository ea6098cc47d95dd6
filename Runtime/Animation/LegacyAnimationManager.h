#pragma once

#include "Runtime/Scene/Behaviour.h"

// Updates every playing legacy Animation component once per frame: one list for the frame update, one for the
// physics step. The player loop's legacy-animation word calls Update in both phases; the time manager says which.
class LegacyAnimationManager
{
public:
    static void Create();
    static void Destroy();
    static void Update();

    // Links the node at the end of the frame or the physics list (unlinking it first).
    void Add(ManagerListLink& node, bool animatePhysics);
    ManagerList& GetList(bool animatePhysics) { return animatePhysics ? m_PhysicsList : m_FrameList; }
    // One pass over the list of the phase at the given time.
    void UpdateList(bool animatePhysics, double time);

private:
    ManagerList m_FrameList;
    ManagerList m_PhysicsList;
};
LegacyAnimationManager* GetLegacyAnimationManager();
