# Shared compile settings and the source-glob helper every layer uses, so a
# new file in a folder joins its library without editing a CMakeLists.
# -Wnull-dereference is left out: it only acts once the optimiser runs, and
# there it flags paths inside the standard library's own headers (streambuf,
# std::function) that no caller can reach, so release builds drowned in it
# while debug builds never saw it.
add_library(heist_warnings INTERFACE)
target_compile_options(heist_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wno-unused-parameter)

# heist_glob_sources(<out-var> <dir>...) collects every .cpp below the dirs.
function(heist_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Component types, asset kinds and developer scenes are registered by
# explicit lists at start-up (RegisterAllComponents), so the layers are plain
# archives and a program links only what it uses. OBJECT here would hand
# every object file to every program instead.
set(HEIST_LAYER_LIBRARY_TYPE STATIC)

# heist_layer(<name> <dir>...) makes the library of one layer from every
# .cpp below the dirs and records it for heist_game_whole.
function(heist_layer name)
  heist_glob_sources(srcs ${ARGN})
  add_library(${name} ${HEIST_LAYER_LIBRARY_TYPE} ${srcs})
  target_link_libraries(${name} PRIVATE heist_warnings)
  set_property(GLOBAL APPEND PROPERTY HEIST_LAYERS ${name})
endfunction()
