#include "Runtime/Misc/AssetBundleCreateRequest.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreation.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Streams/WebStreamHeader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>

AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* bytes, size_t length)
{
    WebStreamHeader header;
    int result = bytes != nullptr ? ReadWebStreamHeader(header, bytes, bytes + length) : kWebStreamHeaderNeedMoreData;
    if (result != kWebStreamHeaderComplete)
    {
        ErrorString(result == kWebStreamHeaderInvalid ? "Error parsing asset bundle" : "Asset bundle is incomplete");
        m_Progress = 1.0f;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Done = true;
        return;
    }

    m_WebStream = VEXIL_NEW(VexilWebStream, VexilWebStream::kMemoryLabel)(nullptr, 0, 0);
    m_WebStream->SetThreadPriority(GetPreloadManager().GetLoadingPriority());
    m_WebStream->Retain();
    m_WebStream->FeedData(bytes, length, true);
    GetPreloadManager().QueueOperation(this);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = nullptr;
}

float AssetBundleCreateRequest::GetProgress()
{
    if (m_WebStream == nullptr)
        return 1.0f;
    m_WebStream->UpdateCompleteLevels();
    float progress = m_WebStream->GetProgress();
    m_Progress = progress;
    return progress;
}

void AssetBundleCreateRequest::Perform()
{
    if (m_WebStream != nullptr)
        m_WebStream->WaitForThreadAndUpdate();
}

bool AssetBundleCreateRequest::IntegrateMainThread()
{
    AssetBundle* bundle = CreateAssetBundleFromFiles(m_WebStream, "<unknown>", m_CheckCompatibility);
    m_BundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Done = true;
    return true;
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle()
{
    if (!m_Done.load())
        return nullptr;
    return dynamic_pptr_cast<AssetBundle>(FindLoadedObject(m_BundleInstanceID));
}
