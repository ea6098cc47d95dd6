#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/PPtrConversion.h"
#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Serialize/PoolNodeAllocator.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Mutex.h"

class Object;
class AwakeQueue;
class ResourceImage;

// A persistent address: the file's index in the persistent manager's path table and the object's path ID.
struct GlobalObjectRef
{
    int32_t serializedFileIndex = -1;
    int32_t pathID = 0;
    bool operator<(const GlobalObjectRef& o) const
    {
        return serializedFileIndex != o.serializedFileIndex ? serializedFileIndex < o.serializedFileIndex : pathID < o.pathID;
    }
    bool operator==(const GlobalObjectRef& o) const
    {
        return serializedFileIndex == o.serializedFileIndex && pathID == o.pathID;
    }
};

// The two-way table between instance IDs and persistent addresses.
class Remapper
{
public:
    Remapper();

    // 0 for file index -1; a new persistent ID (highest + 2) the first time a pair is asked for.
    int32_t GlobalRefToInstanceID(const GlobalObjectRef& ref);
    // (-1, 0) when the ID is unknown.
    GlobalObjectRef InstanceIDToGlobalRef(int32_t instanceID) const;
    bool IsKnown(int32_t instanceID) const;
    // IsKnown and InstanceIDToGlobalRef in one lookup: false (ref untouched) when the ID is unknown. Remembers
    // where it found the ID (callers hold the persistent manager's mutex).
    bool FindGlobalRef(int32_t instanceID, GlobalObjectRef& ref);
    void RemoveInstanceID(int32_t instanceID);
    // Removes every entry of a file; their instance IDs are returned in removed when given.
    void RemoveFile(int32_t fileIndex, std::vector<int32_t>* removed = nullptr);
    void CollectInstanceIDsOfFile(int32_t fileIndex, std::vector<int32_t>& out) const;

    // While a file is loaded into a fresh range its IDs are computed (start + 2 × path ID) and never stored.
    void SetActivateRange(int32_t fileIndex, int32_t start, int32_t end);
    void ClearActivateRange() { SetActivateRange(-1, 0, 0); }
    bool IsInActiveRange(int32_t instanceID) const
    {
        return m_ActiveFileIndex != -1 && instanceID >= m_ActiveRangeStart && instanceID <= m_ActiveRangeEnd;
    }

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int32_t id) { m_HighestInstanceID = id; }
    size_t GetStoredCount() const { return m_InstanceIDToRef.size(); }

private:
    typedef std::map<GlobalObjectRef, int32_t, std::less<GlobalObjectRef>,
                     PoolNodeAllocator<std::pair<const GlobalObjectRef, int32_t>>>
        RefMap;
    typedef std::map<int32_t, GlobalObjectRef, std::less<int32_t>,
                     PoolNodeAllocator<std::pair<const int32_t, GlobalObjectRef>>>
        InstanceIDMap;

    // Both maps take their nodes from this pool, so it is declared (and destroyed) around them.
    OwnedMemoryPool m_Pool;
    RefMap m_RefToInstanceID;
    InstanceIDMap m_InstanceIDToRef;
    // The reverse entry FindGlobalRef found last (end when none); reset by every erase.
    InstanceIDMap::iterator m_LastFound;
    int32_t m_HighestInstanceID;
    int32_t m_ActiveRangeStart;
    int32_t m_ActiveRangeEnd;
    int32_t m_ActiveFileIndex;
};

// Progress of a threaded load: done × maximum / total goes to the float (1 when total is 0).
struct LoadProgress
{
    float* progress = nullptr;
    float maximum = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;
    void Step(float n = 1.0f);
};

struct ThreadedLoadEntry
{
    int32_t instanceID = 0;
    Object* object = nullptr;
    bool completed = false;
};

// Knows where every persistent object lives: a table of serialized files by index, the instance IDs of their
// objects, loading on demand, and threaded loads integrated later on the main thread.
class PersistentManager
{
public:
    explicit PersistentManager(int cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    virtual int InsertPathName(const ExternalReference& reference, bool create) = 0;
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string PathIndexToPathName(int index) = 0;
    virtual ExternalReference PathIndexToExternalReference(int index) = 0;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }
    Mutex& GetMutex() { return m_Mutex; }
    void ReserveInstanceIDGap();

    // Paths and files.
    std::string ResolvePathName(const std::string& path);
    void SetPathRemap(const std::string& path, const std::string& replacement);
    // The folder that relative path names are joined to (the player's data folder).
    void SetDataFolder(const std::string& folder) { m_DataFolder = folder; }
    const std::string& GetDataFolder() const { return m_DataFolder; }
    SerializedFile* LoadStream(int index);
    SerializedFile* GetSerializedFile(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    bool LoadExternalStream(const std::string& pathName, const std::string& filePath);
    bool LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, size_t size, size_t dataOffset);
    bool IsStreamLoadedExternally(const std::string& pathName);
    void UnloadStream(const std::string& pathName);
    void UnloadNonDirtyStreams();

    // Identity.
    int32_t GetInstanceIDFromPathAndPathID(const std::string& path, int32_t pathID);
    int GetClassIDFromPathAndPathID(const std::string& path, int32_t pathID);
    int32_t LocalToInstanceID(const LocalObjectRef& ref);
    LocalObjectRef InstanceIDToLocal(int32_t instanceID);
    GlobalObjectRef InstanceIDToGlobalRef(int32_t instanceID);
    bool RemovePathRemaps(const std::string& path);
    void CollectLoadedObjectsOfPath(const std::string& path, std::set<int32_t>& out);
    bool IsObjectAvailable(int32_t instanceID);
    Remapper& GetRemapper() { return m_Remapper; }

    // The file whose references are being read or written (LocalObjectRef is relative to it).
    void PushActiveFile(int index) { m_ActiveFiles.push_back(index); }
    void PopActiveFile() { m_ActiveFiles.pop_back(); }

    // Writes objects that belong to pathName (their instance IDs map to it) into a serialized file at filePath,
    // with references stored relative to it. Used by the data builder; the player writes no files.
    bool WriteFile(const std::string& pathName, const std::string& filePath, const std::vector<Object*>& objects,
                   const SerializedFileWriteOptions& options = SerializedFileWriteOptions());
    bool WriteFileToMemory(const std::string& pathName, std::vector<uint8_t>& out, const std::vector<Object*>& objects,
                           const SerializedFileWriteOptions& options = SerializedFileWriteOptions());

    // Objects.
    Object* LoadObject(int32_t instanceID);
    bool ReloadFromDisk(Object* object);
    void MakeObjectUnpersistent(int32_t instanceID, int mode);

    // Threaded loading (loading thread).
    Object* LoadObjectThreaded(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* ids, int count, LoadProgress* progress);
    void LoadFileCompletelyThreaded(const std::string& path, int32_t* pathIDs, int32_t* instanceIDsOut, int count,
                                    bool freshRange, LoadProgress* progress);
    // Must be called without holding the main mutex: the main thread may need it while it integrates.
    void AllowIntegrationAndWait();

    // Threaded loading (main thread).
    void IntegrateThreadedObjects(float timeLimitSeconds);
    Object* TakePendingObject(int32_t instanceID);
    bool HasPendingIntegration();
    void CollectPendingIntoQueue(AwakeQueue& queue);
    void IntegrateAllThreadedObjects();
    static void AwakeQueueThreaded(AwakeQueue& queue);
    Object* FindPendingObject(int32_t instanceID);
    bool IsLoadingOnThread(int32_t instanceID);
    void SetIntegrationAllowed(bool allowed) { m_IntegrationAllowed = allowed; }
    bool IsIntegrationAllowed() const { return m_IntegrationAllowed; }

protected:
    // Owns its open file and the file's resource images (made with kMemSerialization and kMemResource). The images
    // come first, so that the file, which reads from them, goes first.
    struct StreamSlot
    {
        LabelledPtr<ResourceImage> images[kResourceImageKindCount];
        LabelledPtr<SerializedFile> stream;
        int32_t highestPathID = 0;
    };
    typedef std::vector<std::pair<int32_t, int32_t>> IndexMap; // sorted by key
    typedef std::list<ThreadedLoadEntry, PoolNodeAllocator<ThreadedLoadEntry>> PendingList;
    typedef std::map<int32_t, PendingList::iterator, std::less<int32_t>,
                     PoolNodeAllocator<std::pair<const int32_t, PendingList::iterator>>>
        PendingIndex;


    void AddStreamSlot();
    void CloseStream(int index);
    // Takes the opened file into the slot; answers the file.
    SerializedFile* RegisterOpenedStream(int index, LabelledPtr<SerializedFile> file);
    static int32_t* FindInIndexMap(IndexMap& map, int32_t key);
    static void InsertIntoIndexMap(IndexMap& map, int32_t key, int32_t value);

    void AddPendingEntry(int32_t instanceID);
    PendingList::iterator FindPending(int32_t instanceID);
    void FilterLoadedOrPending(int32_t* ids, int count);
    // Called with the integration mutex held; releases it.
    void IntegrateEntryAndUnlock(const ThreadedLoadEntry& entry);
    void CompleteThreadedRead(int index, int32_t pathID, int32_t instanceID, bool persistent);

    std::vector<StreamSlot> m_Streams;
    std::vector<IndexMap> m_GlobalToLocal;
    std::vector<IndexMap> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemaps;
    int m_CacheBlockCount;
    std::deque<int> m_ActiveFiles;
    std::set<std::string> m_ExternalStreamNames;
    Mutex m_Mutex;

    Mutex m_IntegrationMutex;
    std::atomic<bool> m_IntegrationAllowed;
    OwnedMemoryPool m_PendingPool;
    OwnedMemoryPool m_PendingIndexPool;
    PendingList m_Pending;
    PendingIndex m_PendingIndex;
    std::set<int32_t> m_ObjectsBeingLoaded;

    Mutex m_ExternalNameMutex;
    std::string m_DataFolder;
    // Per file index: the path name first came from a reference inside a file loaded from memory or from an
    // explicit path (downloaded data); such a path opens only inside the data folder.
    std::vector<uint8_t> m_PathFromDownload;
};

// Identifies files by their path name.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount);

    int InsertPathName(const ExternalReference& reference, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    std::string PathIndexToPathName(int index) override;
    ExternalReference PathIndexToExternalReference(int index) override;

private:
    std::map<std::string, int> m_PathToIndex; // lower-cased path
    std::vector<std::string> m_PathNames;
};

void CreatePathNamePersistentManager();
// The global manager, or null before creation and after release.
PersistentManager* GetPersistentManager();
void ReleasePersistentManager();

// A relative path without ".." parts (and without backslashes).
bool IsContainedRelativePath(const std::string& path);

// Names of the built-in resource files (compared case-insensitively).
bool IsBuiltinResourceFileName(const std::string& pathName);
