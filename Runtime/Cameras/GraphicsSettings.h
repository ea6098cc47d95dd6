#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// A reference to a shader by instance ID, stored as "PPtr<Shader>".
struct ShaderReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Shader>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, GetTypeString());
    }
    bool operator==(const ShaderReference& other) const { return instanceID == other.instanceID; }
};

// The project's list of always-included shaders. Global manager slot 6. Its class initialisation creates the render
// manager and its class cleanup destroys it.
class GraphicsSettings : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(GraphicsSettings, GlobalGameManager, kClassGraphicsSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    void Reset() override {}

    std::vector<ShaderReference>& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }

    static void InitializeClass();
    static void CleanupClass();

private:
    std::vector<ShaderReference> m_AlwaysIncludedShaders;
};

GraphicsSettings* GetGraphicsSettingsPtr();
