#pragma once

class Material;

// Materials of a derived class (procedural materials) are instantiated by their own module: the hook answers the
// copy of such a source, or null to have a plain material made.
typedef Material* (*DerivedMaterialCloneHook)(Material& source);
void SetDerivedMaterialCloneHook(DerivedMaterialCloneHook hook);
