#include "Runtime/Text/TextLayoutCache.h"

void PurgeTextLayouts()
{
}

void ClearTextLayouts()
{
}
