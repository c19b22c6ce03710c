# Tests of what the Windows build has of its own, run under wine.

# The console platform on wine's console, which needs a terminal: in_console
# gives it a pseudo-terminal. The calculator draws into a private screen
# buffer, read back cell for cell.
# The ends that bypass the program's own (Ctrl+Break, a crash) run in a driver
# beside the tests, on the same console.
add_executable(console_platform_tests windows/console_platform_test.cpp windows/console_end_test.cpp)
target_link_libraries(console_platform_tests PRIVATE test_support calculator windows GTest::gtest_main
  partialshift_warnings)
add_executable(console_end_driver windows/console_end_driver.cpp)
target_link_libraries(console_end_driver PRIVATE windows partialshift_warnings)
add_dependencies(console_platform_tests console_end_driver)
add_test(NAME windows_console_platform
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/in_console wine $<TARGET_FILE:console_platform_tests>)
set_tests_properties(windows_console_platform PROPERTIES TIMEOUT 120)

# The program itself under wine in a Unix terminal (tmux), and without a console.
add_test(NAME windows_program_in_a_terminal
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/program_in_a_terminal $<TARGET_FILE:partialshift>)
set_tests_properties(windows_program_in_a_terminal PROPERTIES TIMEOUT 120)

# The plain-text mode under wine on pipes and files: every byte of the input
# read, and an output closed by its reader.
add_test(NAME windows_plain_text_streams
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/plain_text_streams $<TARGET_FILE:partialshift>)
set_tests_properties(windows_plain_text_streams PROPERTIES TIMEOUT 120)
