# The fuzz targets, each with the library it exercises: fuzz_<name>.cpp defines
# LLVMFuzzerTestOneInput for it. Shared by the libFuzzer build and the replay.
set(partialshift_fuzz_targets
  number_scan  console
  field_format console
  key_decoder  terminal
  screen       console)
