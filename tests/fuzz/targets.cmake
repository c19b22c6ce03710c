# The fuzz targets: fuzz_<name>.cpp defines LLVMFuzzerTestOneInput for each.
# partialshift_fuzz_library_<name> is the library it exercises, and
# partialshift_fuzz_vterm_<name> is set when it reads the terminal through
# libvterm. Shared by the libFuzzer build and the replay.
set(partialshift_fuzz_targets extended number_scan field_format key_decoder renderer screen)
set(partialshift_fuzz_library_extended console)
set(partialshift_fuzz_library_number_scan console)
set(partialshift_fuzz_library_field_format console)
set(partialshift_fuzz_library_key_decoder terminal)
set(partialshift_fuzz_library_renderer terminal)
set(partialshift_fuzz_vterm_renderer ON)
set(partialshift_fuzz_library_screen console)
