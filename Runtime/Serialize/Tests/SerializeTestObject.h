#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializeTransfer.h"

// A class with one field of every stored kind, for the file and loading tests. Class ID 10 is free.
class SerializeTestObject : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(SerializeTestObject, EditorExtension, 10)
public:
    SerializeTestObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name; }
    void Awake(AwakeFromLoadMode mode) override
    {
        ++awakeCount;
        lastAwakeMode = mode;
        awakeSawConsistency = consistencyCount > 0;
        if (s_ResolveStrongOnAwake)
            strongAtAwake = m_Strong.Get();
    }
    // When set, Awake resolves m_Strong (loading it from its file when needed).
    static bool s_ResolveStrongOnAwake;
    Object* strongAtAwake = nullptr;
    void ThreadAwake() override { ++threadAwakeCount; }
    void CheckConsistency() override
    {
        ++consistencyCount;
        if (m_Value > 1000)
            m_Value = 1000;
    }

    std::string m_Name;
    int32_t m_Value = 0;
    bool m_Flag = false;
    std::vector<int32_t> m_List;
    std::vector<std::string> m_Strings;
    std::map<std::string, int32_t> m_Map;
    PPtr<Object> m_Strong;
    PPtr<Object> m_Weak;
    std::vector<uint8_t> m_Blob;
    float m_Float = 0;

    int awakeCount = 0;
    int lastAwakeMode = -1;
    int threadAwakeCount = 0;
    int consistencyCount = 0;
    bool awakeSawConsistency = false;
};

template <class TransferFunction> void SerializeTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Name);
    TRANSFER(m_Value);
    TRANSFER(m_Flag);
    transfer.Align();
    TRANSFER(m_List);
    TRANSFER(m_Strings);
    TRANSFER(m_Map);
    TRANSFER_WITH_FLAGS(m_Strong, kStrongPPtrMask);
    TRANSFER(m_Weak);
    uint32_t size = uint32_t(m_Blob.size());
    transfer.TransferTypeless(&size, "m_Blob");
    if (transfer.IsReading())
        m_Blob.resize(size);
    transfer.TransferTypelessData(size, m_Blob.empty() ? nullptr : m_Blob.data());
    TRANSFER(m_Float);
}

// Sets up the object system, the class table with the test class, and the persistent manager, once per binary.
void EnsureSerializeTestEnvironment();
// Deletes every loaded object and makes a fresh persistent manager whose data folder is a new temporary folder.
std::string ResetPersistentManagerForTest();

// A second class (ID 14 is free) with another layout.
class SerializeOtherObject : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(SerializeOtherObject, EditorExtension, 14)
public:
    SerializeOtherObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    int32_t m_Number = 0;
};

template <class TransferFunction> void SerializeOtherObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Number);
}
