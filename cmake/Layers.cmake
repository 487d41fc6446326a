# Layers of the setup program: one library per source folder, whose headers are reachable as
# "folder/Header.h" only from the libraries that link it. Each layer's include folder below
# TOLV_LAYER_INCLUDE_ROOT holds one link, named as the folder, to its sources and nothing else.
set(TOLV_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

# tolv_layer_include_dir(<folder> <source dir> <out var>): the include folder that shows
# <source dir> as <folder>/.
function(tolv_layer_include_dir folder source_dir out_var)
  set(include_dir ${TOLV_LAYER_INCLUDE_ROOT}/${folder})
  file(MAKE_DIRECTORY ${include_dir})
  file(REMOVE ${include_dir}/${folder})
  file(CREATE_LINK ${source_dir} ${include_dir}/${folder} SYMBOLIC)
  set(${out_var} ${include_dir} PARENT_SCOPE)
endfunction()

# tolv_layer(<folder> USES <libraries below it>...): the library tolv_<folder> of every .cpp
# in src/<folder>.
function(tolv_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded IN LISTS layer_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  tolv_layer_include_dir(${folder} ${CMAKE_CURRENT_SOURCE_DIR}/${folder} include_dir)
  add_library(tolv_${folder} STATIC ${sources})
  target_include_directories(tolv_${folder} PUBLIC ${include_dir})
  target_link_libraries(tolv_${folder} PUBLIC ${layer_USES})
endfunction()

