# The stored audio classes (clips, sources, filters, reverb zones) read from untrusted bytes, awakened and mixed.
vexil_fuzz(fuzz_audio_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzAudioObjects.cpp DEPS Audio Scene BaseClasses
           Serialize Misc)
