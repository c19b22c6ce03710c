# cpack stamps the files it packs with SOURCE_DATE_EPOCH when that is set, and
# with their times on the disk otherwise; it is handed the date the configure
# chose (cmake/source_date.cmake), so packages of the same sources are the
# same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_source_date.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [=[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @PARTIALSHIFT_SOURCE_DATE_EPOCH@)
endif()
]=] @ONLY)
