#include "Runtime/Animation/Motion.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Motion)
