# The build machine's side of the board build (included by board/CMakeLists.txt
# in the desktop build): the feed encoder, the font image writer, and the test
# that builds the board programs and runs every scene script of the
# demonstration and the gallery under QEMU, comparing each screenshot byte
# for byte with the headless host's.
add_executable(somarik-board-feed encode_feed.cpp ${PROJECT_SOURCE_DIR}/somarik/host/board/board_feed.cpp)
add_executable(somarik-board-font dump_font.cpp)
foreach(tool somarik-board-feed somarik-board-font)
  target_compile_options(${tool} PRIVATE ${SOMARIK_WARNINGS})
  target_link_libraries(${tool} PRIVATE somarik)
endforeach()

if(SOMARIK_TESTS)
  # The test skips (exit 77) when the cross compiler or QEMU is not installed.
  add_test(NAME board_scenes
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_scenes.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/scenes
                   $<TARGET_FILE:somarik-demo> $<TARGET_FILE:somarik-gallery> $<TARGET_FILE:somarik-board-feed>
                   $<TARGET_FILE:somarik-board-font>)
  set_tests_properties(board_scenes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS board)
endif()
