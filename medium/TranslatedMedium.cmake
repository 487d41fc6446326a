# Lays out a translated medium: every file of the English medium except the resource library
# (the language's own is built into the folder) and Setup.ini, whose [RES] LANGUAGE names the
# language.  Files that are already the same stay untouched.
#   cmake -DSOURCE=build/medium -DTARGET=build/medium-xx -DLANGUAGE=XX_YY -P this
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file IN LISTS files)
  if(file STREQUAL "IntallerRes.dll" OR file STREQUAL "Setup.ini")
    continue()
  endif()
  get_filename_component(folder "${TARGET}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${file}" "${TARGET}/${file}" ONLY_IF_DIFFERENT)
endforeach()

file(READ "${SOURCE}/Setup.ini" ini)
string(REGEX REPLACE "\nLANGUAGE=[^\n]*" "\nLANGUAGE=${LANGUAGE}" translated "${ini}")
if(translated STREQUAL ini AND NOT ini MATCHES "\nLANGUAGE=${LANGUAGE}\n")
  message(FATAL_ERROR "${SOURCE}/Setup.ini has no LANGUAGE line to set")
endif()
file(WRITE "${TARGET}/Setup.ini.tmp" "${translated}")
file(COPY_FILE "${TARGET}/Setup.ini.tmp" "${TARGET}/Setup.ini" ONLY_IF_DIFFERENT)
file(REMOVE "${TARGET}/Setup.ini.tmp")
