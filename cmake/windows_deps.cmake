# The libraries of the Windows build: SDL2 and libpng built for it (packaging/windows/build-deps.sh,
# whose prefix REDEDIT_WIN_DEPS names) and the mingw zlib of the distribution, all linked in
# statically so the programs need no DLL beyond Windows' own.
set(REDEDIT_WIN_DEPS "" CACHE PATH "Prefix of SDL2 and libpng built for Windows")
if(NOT EXISTS "${REDEDIT_WIN_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "REDEDIT_WIN_DEPS (${REDEDIT_WIN_DEPS}) holds no SDL2 for Windows: run packaging/windows/build-deps.sh")
endif()
# Static libraries only: pkg-config names libraries (-lz) that would resolve to import libraries.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ENV{PKG_CONFIG_LIBDIR} "${REDEDIT_WIN_DEPS}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${REDEDIT_WIN_DEPS}/include/SDL2)
# The program has its own main(); SDL's would rename it.
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${REDEDIT_WIN_DEPS}/lib/libSDL2.a
  dinput8 dxguid dxerr8 user32 gdi32 winmm imm32 ole32 oleaut32 shell32 setupapi version uuid)
# Windows 7 and later; the W functions are called by name.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
# GCC 12's false -Wrestrict report on `"text" + std::string&&` (GCC bug 105329) shows only in this
# compiler's C++ library build.
add_compile_options(-Wno-restrict)
