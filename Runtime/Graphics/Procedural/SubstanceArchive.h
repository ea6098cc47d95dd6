#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

// A graph package asset: the package bytes the procedural-texture kit links (stored as "m_PackageData"), and the
// linked data kept per prototype name for materials that reuse it instead of linking.
class SubstanceArchive : public NamedObject
{
    VEXIL_DECLARE_OBJECT(SubstanceArchive, NamedObject, kClassSubstanceArchive)
public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    DECLARE_OBJECT_SERIALIZE()

    const uint8_t* GetPackageData() const { return m_PackageData.empty() ? nullptr : m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const std::vector<uint8_t>& bytes) { m_PackageData = bytes; }

    // Stores a copy of linked data under a prototype name; false (with a warning) when one is stored already or
    // the copy cannot be made.
    bool SaveLinkedData(const std::string& prototype, const void* data, size_t size);
    bool HasLinkedData(const std::string& prototype) const { return m_LinkedData.count(prototype) != 0; }
    // The stored buffer of a name that is present (null otherwise); size through the second form.
    const uint8_t* GetLinkedData(const std::string& prototype) const;
    size_t GetLinkedDataSize(const std::string& prototype) const;

    // Within one linking call: whether the package was pushed, and the prototypes pushed so far.
    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    std::set<std::string>& GetPushedPrototypes() { return m_PushedPrototypes; }
    void ClearPushed()
    {
        m_Pushed = false;
        m_PushedPrototypes.clear();
    }

private:
    struct StoredLinkedData
    {
        uint8_t* data;
        size_t size;
    };
    std::vector<uint8_t> m_PackageData;
    std::map<std::string, StoredLinkedData> m_LinkedData;
    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypes;
};
