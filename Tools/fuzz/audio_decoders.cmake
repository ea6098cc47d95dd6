# The audio kit's decoders (WAV, AIFF, Ogg, MPEG, tracker modules, raw PCM, detection) on untrusted bytes.
vexil_fuzz(fuzz_audio_decoders SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzAudioDecoders.cpp DEPS PlatformAudioKit)
