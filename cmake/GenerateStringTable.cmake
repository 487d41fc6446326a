# Writes the resource library's string table from the text index, so the library and the
# program's built-in defaults can never drift apart.  Usage: cmake -DINPUT=... -DOUTPUT=... -P this
file(STRINGS "${INPUT}" lines)
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^TOLV_TEXT\\(([0-9]+), *[A-Za-z0-9_]+, *(.*)\\)$")
    set(id "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    # C++ escapes a double quote as \", the resource compiler as "".
    string(REPLACE "\\\"" "\"\"" text "${text}")
    string(APPEND body "  ${id}, ${text}\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from TextIndex.inc: do not edit.\nSTRINGTABLE\nBEGIN\n${body}END\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
