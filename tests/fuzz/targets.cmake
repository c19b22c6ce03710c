# The fuzz targets, each with the library it exercises (and "+vterm" when it
# reads the terminal through libvterm): fuzz_<name>.cpp defines
# LLVMFuzzerTestOneInput for it. Shared by the libFuzzer build and the replay.
set(partialshift_fuzz_targets
  extended     console
  number_scan  console
  field_format console
  key_decoder  terminal
  renderer     terminal+vterm
  screen       console)
