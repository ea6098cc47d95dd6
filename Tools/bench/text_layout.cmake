# Text layout of a paragraph whose glyphs are cached, against FreeType loading and rendering the same glyphs.
find_package(Freetype REQUIRED)
vexil_bench(text_layout_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_layout_bench.cpp
            DEPS Text Graphics BaseClasses Serialize LIBS Freetype::Freetype)
