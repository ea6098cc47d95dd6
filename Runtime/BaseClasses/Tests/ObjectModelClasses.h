#pragma once

// The object model's own classes, handed to the class registry as the start-up class list hands them over.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"

inline void RegisterObjectModelClasses()
{
    AddClassRegistration(kClassGameObject, &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr,
                         &GameObject::CleanupClass);
    AddClassRegistration(kClassComponent, &Component::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassLevelGameManager, &LevelGameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassGameManager, &GameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassEditorExtension, &EditorExtension::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassNamedObject, &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassTagManager, &TagManager::RegisterClass, nullptr, nullptr, nullptr);
}
