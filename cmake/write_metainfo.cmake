# Writes the AppStream entry from its template, at build or at install time:
#   cmake -DTEMPLATE=... -DOUT=... -DSCREENSHOT_URL=... -DVERSION=... -P write_metainfo.cmake
# With a web address the entry names the screenshots published there; without one it names none,
# since software centres show only pictures they can fetch.
file(READ "${TEMPLATE}" text)
if(SCREENSHOT_URL STREQUAL "")
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
else()
  string(REPLACE "@REDEDIT_SCREENSHOT_URL@" "${SCREENSHOT_URL}" text "${text}")
endif()
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
file(WRITE "${OUT}" "${text}")
