# Texture work against its baseline in the same run: blitter conversions and bilinear halving against memcpy of the
# destination bytes, LoadImage against bare libpng/libjpeg, software block decoding against memcpy of its output,
# and the OpenGL ES upload of an RGBA32 texture against a bare glTexImage2D.
vexil_bench(textures_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures_bench.cpp
            DEPS Graphics GfxDeviceGLES20 PlatformGLContext BaseClasses Misc)
