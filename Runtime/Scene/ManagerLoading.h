#pragma once

#include <string>
#include <utility>
#include <vector>

class Object;
class AwakeQueue;

// Loading the game managers from "mainData", checking they are unique, and re-binding the manager table after a
// level load.

// (class ID, instance ID) of every global manager stored in a file, sorted by class ID.
typedef std::vector<std::pair<int, int>> GlobalManagerList;

GlobalManagerList ReadGlobalManagerList(const std::string& path);
// Resolves (and loads) the manager of the class; null when the file has none.
Object* FindGlobalManagerInFile(const GlobalManagerList& list, int classID);

// Loads player settings, input, build settings, graphics settings and quality settings before graphics start.
// Returns an error text, empty on success.
std::string PreloadGlobalManagers(const std::string& path);
// Loads every global manager (creating missing ones from code) and validates the table. Returns an error text.
std::string PlayerLoadGlobalManagers(const std::string& path);
// Exactly one loaded manager per declared global slot; returns the problems as text.
std::string ValidateGlobalManagers();
// After a level load: awakes the queue's managers and binds every slot (creating missing managers from code).
void ResolveManagerSlots(AwakeQueue& queue);

void CollectLevelManagerIds(std::vector<int>& out);
void DestroyLevelManagers();

// Creates a manager from code with its defaults: Reset, Awake, name.
Object* CreateManagerFromCode(int classID);
