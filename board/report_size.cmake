# Prints what a board program takes, from arm-none-eabi-size:
#   cmake -DELF=<program.elf> -DFLASH_KB=<budget> -DRAM_KB=<budget> -P report_size.cmake
# flash: code, constants and the initial values of data; RAM: data, zeroed
# memory (the frame buffer and the heap arena among it) and the stack; the
# double-byte font image apart.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND arm-none-eabi-size -A ${ELF} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "arm-none-eabi-size could not read ${ELF}")
endif()
function(section_size name out)
  string(REGEX MATCH "\n${name} +([0-9]+)" found "${table}")
  set(${out} 0 PARENT_SCOPE)
  if(found)
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()
section_size("\\.text" text)
section_size("\\.ARM\\.exidx" exidx)
section_size("\\.data" data)
section_size("\\.bss" bss)
section_size("\\.stack" stack)
section_size("\\.dbcs_font" font)
math(EXPR flash "${text} + ${exidx} + ${data}")
math(EXPR ram "${data} + ${bss} + ${stack}")
get_filename_component(name ${ELF} NAME_WE)
message("${name}: flash ${flash} bytes (text ${text}, data ${data}) of ${FLASH_KB} KB; "
        "RAM ${ram} bytes (data ${data}, zeroed ${bss}, stack ${stack}) of ${RAM_KB} KB; "
        "double-byte font apart: ${font} bytes")
math(EXPR flash_budget "${FLASH_KB} * 1024")
math(EXPR ram_budget "${RAM_KB} * 1024")
if(flash GREATER flash_budget OR ram GREATER ram_budget)
  message(FATAL_ERROR "${name} passes its budget")
endif()
