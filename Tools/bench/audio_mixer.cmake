vexil_bench(audio_mixer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_mixer_bench.cpp DEPS PlatformAudioKit)
