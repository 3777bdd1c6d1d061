# The generated clips are Ogg Vorbis, which the engine only measures: the
# tests decode them with libvorbisfile (found by tools/soundgen).
target_link_libraries(test_sound PRIVATE PkgConfig::VORBISFILE)
