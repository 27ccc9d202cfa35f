# The layers below the editor know nothing of what sits above them:
#   core      includes only itself
#   model     the core and itself
#   platform  the platform interface (platform/*.h, *.cpp): the core and itself (with platform/win/,
#             what its Windows versions share), never the engine nor a backend
#   base      the engine: the core, the platform interface and itself, never the model or the editor
# and none of them reaches for SDL, X11 or another toolkit. The backends (platform/sdl/,
# platform/headless/ and the like) live in folders of their own below platform/, which may use
# the engine; they are not checked.
#
#   cmake -DSOURCE_DIR=<folder holding core/, model/, platform/ and base/> [-DSTAMP=<file>] -P check_layers.cmake
#
# Fails naming every offending line; writes STAMP when all is well (the build uses it).

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# layer -> the files it holds, and a pattern every quoted include of them must match
set(files_core RECURSE core)
set(files_model RECURSE model)
set(files_platform FLAT platform)
set(files_base RECURSE base)
set(allowed_core "^core/")
set(allowed_model "^(core|model)/")
# platform/win/ holds what the Windows versions of the interface files share (wide texts); it is
# no backend.
set(allowed_platform "^(core/|platform/[^/]+$|platform/win/)")
set(allowed_base "^(core/|base/|platform/[^/]+$)")

set(problems "")
foreach(layer core model platform base)
  list(GET files_${layer} 0 how)
  list(GET files_${layer} 1 folder)
  if(how STREQUAL "RECURSE")
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  endif()
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "${allowed_${layer}}")
          set(ok TRUE)
        else()
          set(ok FALSE)
        endif()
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
