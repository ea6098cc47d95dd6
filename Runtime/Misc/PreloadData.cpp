#include "Runtime/Misc/PreloadData.h"

#include <string>

#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(PreloadData)
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    // The NamedObject part: its name.
    std::string name = TransferFunction::IsReading() ? std::string() : std::string(GetName());
    transfer.Transfer(name, "m_Name");
    if (TransferFunction::IsReading())
        SetName(name.c_str());
    transfer.Transfer(m_Assets, "m_Assets");
}
