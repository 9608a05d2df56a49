# Cross build for 64-bit ARM Linux with Debian's cross compiler, libraries from Debian's arm64
# multi-arch packages (installed beside the host's by scripts/setup --arm64), and programs run
# through user-mode emulation so CTest runs the tests as it would on the device.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multi-arch keeps arm64 libraries in /usr/lib/aarch64-linux-gnu and shares /usr/include; the
# cross toolchain's own files are under /usr/aarch64-linux-gnu. Programs (code generators, the
# Java compiler) are the host's; libraries and their CMake packages must be arm64's only, or a
# find_package would happily hand the linker an x86-64 library.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The arm64 loader and libc come from the multi-arch libc6:arm64, so the emulator finds them at
# their usual places and needs no prefix.
find_program(VORNIK_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORNIK_QEMU_AARCH64})
