#pragma once

#include <string>
#include <vector>

#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct QuaternionCurve;

// The stored form of a rotation curve of a compressed clip: key times in hundredths, delta coded; unit quaternions
// in 32 bits; slopes as 6-bit floats over their range (in-slopes of every key, then, when kept, out-slopes).
struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 2;
    int m_PostInfinity = 2;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

template<>
struct SerializeTraits<CompressedAnimationCurve>
{
    static std::string GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4 + 12 + 8 + 20 + 8; }
};

// One compressed record per rotation curve; negative key times are reported once per call, naming the clip.
void CompressRotationCurves(const std::vector<QuaternionCurve>& curves, std::vector<CompressedAnimationCurve>& out,
                            const char* clipName, int clipInstanceID);
// False (out left empty) when a record's packed data do not hold its keys.
bool DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed,
                              std::vector<QuaternionCurve>& out);
