# The rest of the Windows build: static programs, the host build's data archive and guide beside
# them, and the zip a Windows user unpacks (rededit.exe, redmap.exe, DATA/, HELP/ and an empty MAPS/).
# REDEDIT_HOST_BUILD names the Linux build folder whose datagen made the archive and whose redmap
# drew the guide's pictures; the bytes are the same on both systems.
set(REDEDIT_HOST_BUILD "" CACHE PATH "The host's build folder, with DATA/valdor.agg and HELP/")
if(NOT EXISTS "${REDEDIT_HOST_BUILD}/DATA/valdor.agg")
  message(FATAL_ERROR "REDEDIT_HOST_BUILD (${REDEDIT_HOST_BUILD}) holds no DATA/valdor.agg: build the host first")
endif()

foreach(program redmap rededit)
  if(TARGET ${program})
    # Static, and without symbols in a release: the zip is what users download.
    target_link_options(${program} PRIVATE -static $<$<CONFIG:Release>:-s>)
  endif()
endforeach()
if(TARGET rededit)
  # A window program: no console opens beside it.
  target_link_options(rededit PRIVATE -mwindows)
endif()

add_custom_target(win_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/DATA ${CMAKE_BINARY_DIR}/MAPS
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REDEDIT_HOST_BUILD}/DATA/valdor.agg ${CMAKE_BINARY_DIR}/DATA/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${REDEDIT_HOST_BUILD}/HELP ${CMAKE_BINARY_DIR}/HELP
  COMMENT "The data archive and the guide from the host build"
  VERBATIM)

# Both programs enter through process_start_win.cpp's wmain, which calls their main() under
# another name.
target_sources(redmap PRIVATE ${CMAKE_SOURCE_DIR}/src/app/process_start_win.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/tools/redmap/main.cpp
                            PROPERTIES COMPILE_DEFINITIONS main=ProgramMain)
foreach(program redmap rededit)
  if(TARGET ${program})
    target_link_options(${program} PRIVATE -municode)
  endif()
endforeach()

set(zip ${CMAKE_BINARY_DIR}/rededit-windows-${PROJECT_VERSION}.zip)
set(stage ${CMAKE_BINARY_DIR}/zip/rededit-windows-${PROJECT_VERSION})
add_custom_target(win_zip ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/MAPS
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:rededit> $<TARGET_FILE:redmap> ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/DATA ${stage}/DATA
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/HELP ${stage}/HELP
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip rededit-windows-${PROJECT_VERSION}
  DEPENDS rededit redmap win_data
  COMMENT "Packing rededit-windows-${PROJECT_VERSION}.zip"
  VERBATIM)
