# Shared compile settings and the source-glob helper every layer uses, so a
# new file in a folder joins its library without editing a CMakeLists.
add_library(heist_warnings INTERFACE)
target_compile_options(heist_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wnull-dereference -Wno-unused-parameter)

# heist_glob_sources(<out-var> <dir>...) collects every .cpp below the dirs.
function(heist_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
