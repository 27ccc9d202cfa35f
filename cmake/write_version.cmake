# Writes the header that tells `--version` which sources a program was built from: where the
# sources are a git work tree, what `git describe` says of them, else nothing. Run at every build
# (cmake -P), it rewrites the header only when its text changes, so a build without a new commit
# rebuilds nothing.
#   -DSOURCE_DIR=... -DOUTPUT=.../rededit_revision.h
set(describe "")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty --tags
                  OUTPUT_VARIABLE describe OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(describe "")
  endif()
endif()
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "" describe "${describe}")
set(text "// Made by the build (cmake/write_version.cmake); not to be edited.
#pragma once
#define REDEDIT_SOURCE_REVISION \"${describe}\"
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
