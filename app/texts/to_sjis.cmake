# Turns the demonstration's texts (UTF-8, readable in the source) into
# Shift-JIS byte strings for the program. Each .txt file is the text exactly:
# only a text that should end with a line feed has one at its end.
#   cmake -DDIR=<texts folder> -DOUT=<generated .cpp> -DNAMES=a,b,c -P to_sjis.cmake
string(REPLACE "," ";" names "${NAMES}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
foreach(name ${names})
  set(sjis "${OUT}.${name}.sjis")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 "${DIR}/${name}.txt"
                  OUTPUT_FILE "${sjis}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}.txt has text that Shift-JIS cannot hold: ${err}")
  endif()
  file(READ "${sjis}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(APPEND body "extern const char demo_text_${name}[] = \"${escaped}\";\n")
  file(REMOVE "${sjis}")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from app/texts/*.txt by to_sjis.cmake: do not edit.\n#include \"app/demo_texts.h\"\n\nnamespace somarik {\n\n${body}\n}  // namespace somarik\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
