# The table of the product's files (medium/product-files.txt), read by the medium's build and
# by the uninstaller's.
set(TOLV_PRODUCT_FILES_TABLE ${CMAKE_CURRENT_LIST_DIR}/product-files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOLV_PRODUCT_FILES_TABLE})

# tolv_product_files(<prefix>): <prefix>_SOURCES, <prefix>_MAKERS and <prefix>_PATHS, one item
# per line of the table, in its order.
function(tolv_product_files prefix)
  file(STRINGS ${TOLV_PRODUCT_FILES_TABLE} lines REGEX "^[^#]")
  set(sources)
  set(makers)
  set(paths)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z0-9_]+)[ ]+([a-z-]+)[ ]+([^ ]+)$")
      message(FATAL_ERROR "product-files.txt: not a line of the table: ${line}")
    endif()
    list(APPEND sources ${CMAKE_MATCH_1})
    list(APPEND makers ${CMAKE_MATCH_2})
    list(APPEND paths ${CMAKE_MATCH_3})
  endforeach()
  set(${prefix}_SOURCES ${sources} PARENT_SCOPE)
  set(${prefix}_MAKERS ${makers} PARENT_SCOPE)
  set(${prefix}_PATHS ${paths} PARENT_SCOPE)
endfunction()

# tolv_write_product_files_header(<header>): the uninstaller's list of the product's files and
# of the folders they come in, each name once, as C++ arrays.
function(tolv_write_product_files_header header)
  tolv_product_files(product)
  set(files)
  set(folders)
  foreach(path IN LISTS product_PATHS)
    string(REPLACE "/" "\\\\" name "${path}")
    list(APPEND files "    L\"${name}\",\n")
    if(path MATCHES "^([^/]+)/")
      list(APPEND folders "    L\"${CMAKE_MATCH_1}\",\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES folders)
  string(JOIN "" files ${files})
  string(JOIN "" folders ${folders})
  file(CONFIGURE OUTPUT ${header} CONTENT "#pragma once
// Made by the build from medium/product-files.txt: change that table, not this file.
// What the sub-installers of the medium and the setup program itself place in the installed
// folder, and the folders those files come in.
const wchar_t* const kProductFiles[] = {
@files@};
const wchar_t* const kProductFolders[] = {
@folders@};
" @ONLY)
endfunction()
