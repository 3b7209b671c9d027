# Cross-builds for aarch64 Linux with Debian's cross compiler, against the target's libraries
# installed as :arm64 packages beside the host's (scripts/cross-aarch64 installs both).
#
# The libraries live in the multiarch folders (/usr/lib/aarch64-linux-gnu and its cmake/ and
# pkgconfig/), so the search root stays /; naming the library architecture makes CMake look in
# those folders and not the host's. Programs built here run under qemu-user through
# qemu-aarch64-run beside this file (it says how qemu finds the target's loader and libraries).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# GCC notes each function whose passing of a small struct differs from code built by GCC 9 and
# older; everything here is built by one compiler, so the note tells nothing.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")

# The emulator, found now so that a machine without it fails at configure time.
find_program(RINGLEAP_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-aarch64-run)

# pkg-config reads the target's .pc files and never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
