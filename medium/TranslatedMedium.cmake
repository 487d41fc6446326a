# Lays out a translated medium: every file of the English medium except the resource library
# (the language's own is built into the folder), Setup.ini and License.rtf (the language's own
# are written by translate-medium.py).  Files that are already the same stay untouched.
#   cmake -DSOURCE=build/medium -DTARGET=build/medium-xx -P this
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file IN LISTS files)
  if(file STREQUAL "IntallerRes.dll" OR file STREQUAL "Setup.ini" OR file STREQUAL "License.rtf")
    continue()
  endif()
  get_filename_component(folder "${TARGET}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${file}" "${TARGET}/${file}" ONLY_IF_DIFFERENT)
endforeach()
