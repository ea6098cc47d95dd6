#include "Runtime/Mono/TextAsset.h"

#include "Runtime/Utilities/UTF8.h"

#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(TextAsset)
const int TextAsset::kClassID;

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Script);
    TRANSFER(m_PathName);
}
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)
INSTANTIATE_TEMPLATE_TRANSFER(TextAsset)

void TextAsset::SetScript(const std::string& script, bool keepBinary)
{
    m_Script = script;
    if (keepBinary || IsValidUTF8(script.data(), script.size()))
        return;
    std::string filtered;
    filtered.reserve(script.size());
    for (char c : script)
    {
        if ((unsigned char)c <= 126)
            filtered.push_back(c);
    }
    m_Script.swap(filtered);
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string empty;
    return empty;
}
