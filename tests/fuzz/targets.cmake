# The fuzz targets: fuzz_<name>.cpp defines LLVMFuzzerTestOneInput for each.
# partialshift_fuzz_library_<name> lists the libraries it links: the one it
# exercises, the test harness (tests/support) when it reads the terminal
# through the emulator, and extended_reference (tests/support, MPFR) when it
# checks numbers against IEEE extended arithmetic. partialshift_fuzz_sources_<name>
# lists its sources besides fuzz_<name>.cpp. Shared by the libFuzzer build and
# the replay.
set(partialshift_fuzz_targets extended number_scan field_format key_decoder renderer screen terminal_platform plain_text)
set(partialshift_fuzz_library_extended numbers extended_reference)
set(partialshift_fuzz_library_number_scan console_core extended_reference)
set(partialshift_fuzz_library_field_format numbers)
set(partialshift_fuzz_library_key_decoder display)
set(partialshift_fuzz_library_renderer terminal test_support)
set(partialshift_fuzz_library_screen console_core)
set(partialshift_fuzz_library_terminal_platform terminal test_support)
set(partialshift_fuzz_library_plain_text batch)
set(partialshift_fuzz_sources_renderer screen_match.cpp)
set(partialshift_fuzz_sources_terminal_platform screen_match.cpp)
