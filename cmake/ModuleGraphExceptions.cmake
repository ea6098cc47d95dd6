# Known breaks of the module graph's rules, checked by vexil_layers_check() (cmake/VexilLayers.cmake). Each entry goes
# when its edge or file is fixed; an entry that no longer occurs fails the check, so the lists only shrink.

# Upward edges between modules ("From->To"), in DEPS or in includes.
set_property(GLOBAL PROPERTY VEXIL_LAYER_EXCEPTIONS)

# Files outside Runtime/Mono that include <mono/...> or call mono_*().
set_property(GLOBAL PROPERTY VEXIL_MONO_BOUNDARY_EXCEPTIONS)
