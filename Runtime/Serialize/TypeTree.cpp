#include "Runtime/Serialize/TypeTree.h"

#include <cstring>
#include <map>
#include <set>

#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Threads/Mutex.h"

TypeTree::TypeTree()
    : m_Father(nullptr), m_ByteSize(-1), m_Index(-1), m_IsArray(0), m_Version(1), m_MetaFlag(0), m_ByteOffset(-1),
      m_DirectPtr(nullptr)
{
}

TypeTree::TypeTree(const TypeTree& other) : TypeTree()
{
    *this = other;
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;

    // Reuse existing children, erase the surplus, append copies of the missing ones.
    TypeTreeList::iterator dst = m_Children.begin();
    TypeTreeList::const_iterator src = other.m_Children.begin();
    for (; dst != m_Children.end() && src != other.m_Children.end(); ++dst, ++src)
    {
        *dst = *src;
        dst->m_Father = this;
    }
    m_Children.erase(dst, m_Children.end());
    for (; src != other.m_Children.end(); ++src)
    {
        m_Children.emplace_back();
        m_Children.back() = *src;
        m_Children.back().m_Father = this;
    }

    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    return *this;
}

void TypeTree::Clear()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

TypeTree& TypeTree::AddChild()
{
    m_Children.emplace_back();
    m_Children.back().m_Father = this;
    return m_Children.back();
}

bool TypeTree::IsEqual(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Version != b.m_Version || a.m_Name != b.m_Name || a.m_Type != b.m_Type)
        return false;
    if ((a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag))
        return false;
    if (a.m_Children.size() != b.m_Children.size())
        return false;
    TypeTreeList::const_iterator i = a.m_Children.begin();
    TypeTreeList::const_iterator j = b.m_Children.begin();
    for (; i != a.m_Children.end(); ++i, ++j)
    {
        if (!IsEqual(*i, *j))
            return false;
    }
    return true;
}

std::string TypeTree::DebugString(int depth) const
{
    std::string s(depth * 2, ' ');
    s += m_Type + " " + m_Name + " size:" + std::to_string(m_ByteSize) + " index:" + std::to_string(m_Index) +
         " isArray:" + std::to_string(m_IsArray) + " flags:" + std::to_string(m_MetaFlag) + "\n";
    for (const TypeTree& child : m_Children)
        s += child.DebugString(depth + 1);
    return s;
}

const TypeTree* FindTypeTreeChild(const TypeTree& node, const char* path)
{
    const TypeTree* current = &node;
    const char* p = path;
    for (;;)
    {
        const char* dot = std::strchr(p, '.');
        size_t length = dot ? size_t(dot - p) : std::strlen(p);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : current->m_Children)
        {
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), p, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        current = found;
        if (dot == nullptr)
            return current;
        p = dot + 1;
    }
}

namespace
{
typedef std::multimap<std::string, std::string> TypeNameConversions;
typedef std::map<std::pair<std::string, std::string>, std::set<std::string>> FieldNameConversions;

Mutex& RegistryMutex()
{
    static Mutex m;
    return m;
}
TypeNameConversions& TypeConversions()
{
    static TypeNameConversions t;
    return t;
}
FieldNameConversions& FieldConversions()
{
    static FieldNameConversions t;
    return t;
}
} // namespace

void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    Mutex::AutoLock lock(RegistryMutex());
    TypeNameConversions& t = TypeConversions();
    auto range = t.equal_range(oldTypeName);
    for (auto i = range.first; i != range.second; ++i)
    {
        if (i->second == newTypeName)
            return;
    }
    t.emplace(oldTypeName, newTypeName);
}

void RegisterFieldNameConversion(const char* className, const char* oldFieldName, const char* newFieldName)
{
    Mutex::AutoLock lock(RegistryMutex());
    FieldConversions()[std::make_pair(std::string(className), std::string(newFieldName))].insert(oldFieldName);
}

bool IsAllowedTypeNameConversion(const std::string& oldTypeName, const std::string& newTypeName)
{
    Mutex::AutoLock lock(RegistryMutex());
    auto range = TypeConversions().equal_range(oldTypeName);
    for (auto i = range.first; i != range.second; ++i)
    {
        if (i->second == newTypeName)
            return true;
    }
    return false;
}

std::list<std::string> GetFieldNameConversions(const std::string& className, const std::string& newFieldName)
{
    Mutex::AutoLock lock(RegistryMutex());
    std::list<std::string> result;
    auto it = FieldConversions().find(std::make_pair(className, newFieldName));
    if (it != FieldConversions().end())
        result.assign(it->second.begin(), it->second.end());
    return result;
}

void ClearConversionRegistries()
{
    Mutex::AutoLock lock(RegistryMutex());
    TypeConversions().clear();
    FieldConversions().clear();
}

void RegisterDefaultTypeNameConversions()
{
    static const char* const kPairs[][2] = {
        {"PPtr<TransformComponent>", "PPtr<Transform>"},
        {"PPtr<FileTexture>", "PPtr<Texture2D>"},
        {"PPtr<FileTexture>", "PPtr<Texture>"},
        {"PPtr<Animation>", "PPtr<AnimationClip>"},
        {"PPtr<GOComponent>", "PPtr<Component>"},
        {"PPtr<Script>", "PPtr<TextAsset>"},
        {"UniqueIdentifier", "GUID"},
        {"Vector3f", "Vector2f"},
        {"Vector3f", "Vector4f"},
        {"vector_set", "set"},
        {"vector_map", "map"},
        {"map", "vector"},
        {"set", "vector"},
        {"list", "vector"},
        {"deque", "vector"},
        {"dynamic_array", "vector"},
        {"TypelessData", "dynamic_array"},
        {"tricky_vector", "vector"},
        {"PPtr<DataTemplate>", "PPtr<Prefab>"},
        {"PPtr<EditorExtension>", "PPtr<Object>"},
        {"GUIStyle", "vector"},
        {"Generic Mono", "GUIStyle"},
        {"Generic Mono", "RectOffset"},
        {"Generic Mono", "GUIStyleState"},
        {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
        {"PPtr<$Font>", "PPtr<Font>"},
        {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
        {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
        {"AvatarSkeletonMaskElement", "TransformMaskElement"},
        {"HumanLayerConstant", "LayerConstant"},
        {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
    };
    for (const auto& pair : kPairs)
        RegisterAllowTypeNameConversion(pair[0], pair[1]);
}
