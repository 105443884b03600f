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

# The board machine's own pieces, built for the build machine and tested
# there: its heap, its input feed and its drive (an image of board/drive).
# They define the machine's services themselves, so the test links them in
# place of the desktop library's machine.
if(SOMARIK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  set(test_drive_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/test_drive_image.cpp)
  file(GLOB_RECURSE test_drive_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drive/*)
  add_custom_command(OUTPUT ${test_drive_cpp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_LIST_DIR}/drive -DOUT=${test_drive_cpp}
            -P ${CMAKE_CURRENT_LIST_DIR}/drive_image.cmake
    DEPENDS ${test_drive_files} ${CMAKE_CURRENT_LIST_DIR}/drive_image.cmake)
  file(GLOB board_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
  set(machine ${PROJECT_SOURCE_DIR}/somarik/host/machine)
  set(board ${PROJECT_SOURCE_DIR}/somarik/host/board)
  add_executable(test_board ${board_test_sources} ${test_drive_cpp} ${board}/board_heap.cpp ${board}/board_feed.cpp
                 ${board}/board_drive.cpp ${machine}/dos_names.cpp ${machine}/dos_paths.cpp)
  target_include_directories(test_board PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_board PRIVATE SOMARIK_BOARD_HEAP_BYTES=16384)
  target_compile_options(test_board PRIVATE ${SOMARIK_WARNINGS})
  target_link_libraries(test_board PRIVATE GTest::gtest_main)
  gtest_discover_tests(test_board DISCOVERY_TIMEOUT 60 PROPERTIES LABELS board TIMEOUT ${SOMARIK_TEST_TIMEOUT})
endif()

# The board's pacing, tested against the headless machine's in the machine's
# own tests (tests/host/board/).
if(TARGET test_host_board)
  target_sources(test_host_board PRIVATE ${PROJECT_SOURCE_DIR}/somarik/host/board/board_pacing.cpp)
endif()
