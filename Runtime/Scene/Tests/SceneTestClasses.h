#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/Transform.h"

// For tests of modules below the player's start-up class list: registers the classes of the object model and the
// scene (game objects, components, transforms, behaviours, the game managers of these modules) with the functions and
// in the order the start-up list gives them. A test adds its own module's classes after these.
inline void RegisterSceneClassesForTests()
{
    AddClassRegistration(1, &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr,
                         &GameObject::CleanupClass);
    AddClassRegistration(2, &Component::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(3, &LevelGameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(4, &Transform::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(8, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
    AddClassRegistration(9, &GameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(18, &EditorExtension::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(130, &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(78, &TagManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(98, &DelayedCallManager::RegisterClass, nullptr, nullptr, nullptr);
}
