# Authenticode signatures on the programs of the medium, so Windows neither blocks nor warns
# about a downloaded Setup.exe. Without TOLV_SIGN_PFX nothing is signed and the programs stay
# bit-identical from build folder to build folder.
#
# The password is never a build setting: the build names the environment variable that holds
# it, and tools/sign-file.sh reads it at build time and hands it to osslsigncode through a pipe,
# so it appears in no build file, cache entry, log or command line.
set(TOLV_SIGN_PFX "" CACHE FILEPATH "PKCS#12 file with the code-signing certificate and key (empty: no signing)")
set(TOLV_SIGN_PASSWORD_ENV "TOLV_SIGN_PASSWORD" CACHE STRING
    "Name of the environment variable that holds the PKCS#12 file's password at build time")
set(TOLV_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signatures (empty: none)")

if(TOLV_SIGN_PFX)
  if(NOT EXISTS "${TOLV_SIGN_PFX}" OR IS_DIRECTORY "${TOLV_SIGN_PFX}")
    message(FATAL_ERROR "TOLV_SIGN_PFX: the PKCS#12 file \"${TOLV_SIGN_PFX}\" does not exist")
  endif()
  if(NOT TOLV_SIGN_PASSWORD_ENV MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "TOLV_SIGN_PASSWORD_ENV must be the name of an environment variable (letters, digits, _)")
  endif()
  if(TOLV_SIGN_TIMESTAMP_URL AND NOT TOLV_SIGN_TIMESTAMP_URL MATCHES "^https?://[^ \"\\\\]+$")
    message(FATAL_ERROR "TOLV_SIGN_TIMESTAMP_URL must be an http:// or https:// address")
  endif()
  find_program(TOLV_OSSLSIGNCODE osslsigncode)
  if(NOT TOLV_OSSLSIGNCODE)
    message(FATAL_ERROR "osslsigncode is needed to sign the medium: run tools/install-deps.sh")
  endif()

  # The product name the version information of every program carries.
  file(STRINGS ${PROJECT_SOURCE_DIR}/res/VersionInfo.rc.in product_line REGEX "VALUE \"ProductName\"")
  if(NOT product_line MATCHES "VALUE \"ProductName\", *\"([^\"]+)\"")
    message(FATAL_ERROR "res/VersionInfo.rc.in names no ProductName")
  endif()
  set(TOLV_SIGN_DESCRIPTION "${CMAKE_MATCH_1}")
endif()

# Signs target's file as the last step of its build. Does nothing when signing is off.
function(tolv_sign target)
  if(NOT TOLV_SIGN_PFX)
    return()
  endif()
  set(timestamp)
  if(TOLV_SIGN_TIMESTAMP_URL)
    set(timestamp --timestamp ${TOLV_SIGN_TIMESTAMP_URL})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PROJECT_SOURCE_DIR}/tools/sign-file.sh
            --osslsigncode ${TOLV_OSSLSIGNCODE}
            --pkcs12 ${TOLV_SIGN_PFX}
            --password-env ${TOLV_SIGN_PASSWORD_ENV}
            --description ${TOLV_SIGN_DESCRIPTION}
            --url ${TOLV_MAKER_WEB_ADDRESS}
            ${timestamp}
            --scratch ${CMAKE_CURRENT_BINARY_DIR}
            $<TARGET_FILE:${target}>
    COMMENT "Signing ${target}"
    VERBATIM)
endfunction()
