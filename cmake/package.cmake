# The Debian package (`make package`, through CPack): rededit, redmap, the data archive, the guide,
# the launcher and desktop entry, the map file type, the thumbnailer and the software-centre entry,
# installed under /usr, with the run-time libraries the binaries link found by dpkg-shlibdeps.

# Its documentation: the copyright of the program, the art and what the art is made from, and the
# changelog, compressed reproducibly as Debian wants it.
set(pkgdoc ${CMAKE_BINARY_DIR}/package-doc)
configure_file(packaging/debian/changelog.in ${pkgdoc}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${pkgdoc}/changelog.gz
  COMMAND ${GZIP} -9 -n -f -k ${pkgdoc}/changelog
  DEPENDS ${pkgdoc}/changelog
  VERBATIM)
add_custom_target(package_doc ALL DEPENDS ${pkgdoc}/changelog.gz)
install(FILES packaging/debian/copyright ${pkgdoc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rededit)
# The manual pages of the three programs.
set(manpages)
foreach(page rededit redmap rededit-launch)
  add_custom_command(
    OUTPUT ${pkgdoc}/${page}.1.gz
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/man/${page}.1 > ${pkgdoc}/${page}.1.gz
    DEPENDS packaging/man/${page}.1)
  list(APPEND manpages ${pkgdoc}/${page}.1.gz)
endforeach()
add_custom_target(manpages ALL DEPENDS ${manpages})
install(FILES ${manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rededit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The rededit developers <developers@rededit.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map editor for 72 x 72 adventure maps")
set(CPACK_PACKAGE_DESCRIPTION
    "rededit paints terrain on 72 by 72 adventure maps, places objects from a
catalogue of 295, edits towns, castles, monsters and heroes, checks the map
against the game's rules, loads and saves .MAP files and generates random
maps. redmap is a command-line tool over the same code: map information and
checks, pictures, random maps in bulk, differences between maps, export to
Tiled, and the editor driven by a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for making maps rather than a game itself (whose programs would live in /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The installed file type's thumbnails come through the desktop's thumbnailer, and the launcher
# is a POSIX shell script.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
