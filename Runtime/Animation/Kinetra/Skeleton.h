#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Blob.h"
#include "Runtime/Animation/Kinetra/Memory.h"

// Skeletons and their poses: nodes with parents and optional joint axes, identified by the CRC-32 of their transform
// paths; poses hold one xform per node, either parent-relative (local) or in the skeleton's root space (global).
namespace kinetra
{
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
    static const char* GetTypeString() { return "Node"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct Limit
{
    float4 m_Min{1, 1, 1, 1};
    float4 m_Max{-1, -1, -1, -1};
    static const char* GetTypeString() { return "Limit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// A joint frame: pre- and post-rotation, axis signs, range in radians, bone length and how the three angles combine
// (1 swing after twist, 2 twist after swing, 3 Euler, others plain tangents).
struct Axes
{
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;
    static const char* GetTypeString() { return "Axes"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

// m_Node and m_ID share one count; a reader keeps the count of each stored array (m_IDCount) so that a stream whose
// two counts differ can be told apart and refused by the owner's check.
struct Skeleton
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
    uint32_t m_IDCount = 0;
    static const char* GetTypeString() { return "Skeleton"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Node, m_NodeCount, "m_Node");
        if constexpr (TransferFunction::IsReading())
            TransferBlobArray(transfer, m_ID, m_IDCount, "m_ID");
        else
        {
            uint32_t count = m_NodeCount;
            TransferBlobArray(transfer, m_ID, count, "m_ID");
        }
        TransferBlobArray(transfer, m_AxesArray, m_AxesCount, "m_AxesArray");
    }
};

struct SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
    static const char* GetTypeString() { return "SkeletonPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_X, m_Count, "m_X");
    }
};

// The axes of a node, or null when it has none (or names no stored axes).
const Axes* GetNodeAxes(const Skeleton& skeleton, int32_t node);

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
void CopySkeletonPoseMapped(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* map);
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id);
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& source, const Skeleton& destination);
void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b);

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stopNode);
void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stopNode);
void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stopNode);
void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                int32_t node, int32_t stopNode);

// A node's local rotation from and to its degrees of freedom (lanes 0-2 the X, Y, Z values).
void SetNodeDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& dof, int32_t node);
void GetNodeDoF(float4& dof, const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);
// Swings rotation so that the node's X axis points as it does under reference.
void AlignNodeAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node);
// The rotation SetNodeDoF writes for a zero DoF vector.
float4 GetNodeZeroRotation(const Skeleton& skeleton, int32_t node);

void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal,
                 float stretch, SkeletonPose& local, SkeletonPose& global);
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal,
                    float weight, SkeletonPose& local, SkeletonPose& global);
} // namespace kinetra
