#include "Runtime/Mono/TextAsset.h"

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

bool IsValidUTF8(const char* text, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char c = p[i];
        size_t extra;
        uint32_t code;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, code = c & 0x07;
        else
            return false;
        if (length - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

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
