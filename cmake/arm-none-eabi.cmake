# Cross-compiling for an Arm Cortex-M board with Debian's arm-none-eabi-gcc,
# picolibc for the C library and the C++ headers of libstdc++-arm-none-eabi-dev
# (headers only: the window system needs no C++ run-time library).
#
#   cmake -S board -B build-board -DCMAKE_TOOLCHAIN_FILE=cmake/arm-none-eabi.cmake
#
# SOMARIK_BOARD_CPU picks the core (cortex-m3 unless told).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

if(NOT SOMARIK_BOARD_CPU)
  set(SOMARIK_BOARD_CPU cortex-m3)
endif()
set(SOMARIK_BOARD_CPU ${SOMARIK_BOARD_CPU} CACHE STRING "The Cortex-M core the board build is for")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOMARIK_BOARD_CPU)

# The C++ headers are installed for newlib, by the compiler's version; their
# multilib folder for the core holds its bits/c++config.h.
execute_process(COMMAND arm-none-eabi-gcc -dumpversion OUTPUT_VARIABLE arm_gcc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE arm_gcc_missing)
if(arm_gcc_missing)
  message(FATAL_ERROR "arm-none-eabi-gcc is not installed (Debian's gcc-arm-none-eabi; scripts/deps.sh board installs it)")
endif()
set(SOMARIK_ARM_CXX_HEADERS /usr/include/newlib/c++/${arm_gcc_version})
if(NOT IS_DIRECTORY ${SOMARIK_ARM_CXX_HEADERS})
  message(FATAL_ERROR "the C++ headers for arm-none-eabi-gcc ${arm_gcc_version} are not in ${SOMARIK_ARM_CXX_HEADERS} "
                      "(Debian's libstdc++-arm-none-eabi-dev; scripts/deps.sh board installs it)")
endif()
if(SOMARIK_BOARD_CPU MATCHES "cortex-m0|cortex-m1")
  set(multilib thumb/v6-m/nofp)
elseif(SOMARIK_BOARD_CPU MATCHES "cortex-m4|cortex-m7")
  set(multilib thumb/v7e-m/nofp)
else()
  set(multilib thumb/v7-m/nofp)
endif()

# picolibc by its folders: its C headers, and its libraries for this core
# (the program brings its own start-up code and linker script). The C++
# headers come before the C headers, which they include in turn.
set(SOMARIK_PICOLIBC /usr/lib/picolibc/arm-none-eabi)
if(NOT IS_DIRECTORY ${SOMARIK_PICOLIBC}/lib/${multilib})
  message(FATAL_ERROR "picolibc for ${SOMARIK_BOARD_CPU} is not in ${SOMARIK_PICOLIBC}/lib/${multilib} "
                      "(Debian's picolibc-arm-none-eabi; scripts/deps.sh board installs it)")
endif()
set(arm_flags "-mcpu=${SOMARIK_BOARD_CPU} -mthumb -mfloat-abi=soft -ftls-model=local-exec")
set(c_headers "-isystem ${SOMARIK_PICOLIBC}/include")
set(CMAKE_C_FLAGS_INIT "${arm_flags} ${c_headers}")
set(CMAKE_ASM_FLAGS_INIT "${arm_flags} ${c_headers}")
set(CMAKE_CXX_FLAGS_INIT
    "${arm_flags} -isystem ${SOMARIK_ARM_CXX_HEADERS} -isystem ${SOMARIK_ARM_CXX_HEADERS}/arm-none-eabi/${multilib} ${c_headers}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostartfiles -L${SOMARIK_PICOLIBC}/lib/${multilib} -L${SOMARIK_PICOLIBC}/lib -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
