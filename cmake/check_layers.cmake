# The layers below the editor know nothing of what sits above them: the model includes only the
# core and itself, the core only itself, and neither reaches for a widget, a dialog, a message box,
# the settings or the platform, nor for SDL or X11.
#
#   cmake -DSOURCE_DIR=<folder holding core/ and model/> [-DSTAMP=<file>] -P check_layers.cmake
#
# Fails naming every offending line; writes STAMP when all is well (the build uses it).

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# layer -> the quoted include prefixes it may use
set(allowed_core "core/")
set(allowed_model "core/;model/")

set(problems "")
foreach(layer core model)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        set(ok FALSE)
        foreach(prefix ${allowed_${layer}})
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(header ${CMAKE_MATCH_1})
        # The standard library and POSIX only: no toolkit, window system or backend.
        string(TOLOWER "${header}" lower)
        if(lower MATCHES "^(sdl|x11/|gl/|gtk|qt)" OR lower MATCHES "(^|/)sdl")
          set(ok FALSE)
        else()
          set(ok TRUE)
        endif()
      else()
        set(ok FALSE)
        set(header "${line}")
      endif()
      if(NOT ok)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND problems "\n  ${shown}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "A layer below the editor includes what it must not:${problems}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "")
endif()
