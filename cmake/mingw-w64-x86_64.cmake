# Cross-builds for 64-bit Windows with Debian's mingw-w64, and runs what it builds (tests, test
# discovery) under wine. The Qt-free core needs nothing more; the windows and orvanta-cli also need
# the libraries scripts/build-windows-deps builds, whose folders ORVANTA_WINDOWS_PREFIXES lists.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORVANTA_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static runtime, so the programs run without mingw's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# pkg-config looks at the target's libraries only: the build machine's would not link.
set(orvanta_pkg_config_dirs "")
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND orvanta_pkg_config_dirs "${root}/lib/pkgconfig")
endforeach()
string(REPLACE ";" ":" orvanta_pkg_config_dirs "${orvanta_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${orvanta_pkg_config_dirs}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
