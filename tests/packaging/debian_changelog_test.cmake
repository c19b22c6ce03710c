# Debian's changelog as cmake/debian_changelog.cmake writes it from NEWS.md:
# one entry a dated release, newest first, the dates' weekdays right across
# leap days and centuries, Unreleased and the preface left out, the Markdown
# marks gone; and each malformed NEWS refused with a message, not written.
#
#   cmake -DSCRIPT=cmake/debian_changelog.cmake -DWORK=folder -P debian_changelog_test.cmake

set(news "${WORK}/NEWS.md")
set(out "${WORK}/changelog")
set(failures "")

function(run_generator text result_var)
  file(WRITE "${news}" "${text}")
  file(REMOVE "${out}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS=${news} -DOUTPUT=${out} -DPACKAGE=pkg
      "-DMAINTAINER=Some One <one@example.org>" -P ${SCRIPT}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  # CMake folds a message to its own width: one line again, for the search.
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  set(${result_var} "${status}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The well-formed file.
run_generator([=[
# pkg news

Some words before the first release.

## Unreleased

- Not released yet.

## 2.0.0 (2100-03-01)

- The `--table` option and **bold** text,
  over two lines.
- A second item.

## 1.2.0 (2026-12-25)

- Christmas.

## 1.1.0 (2024-01-31)

- End of January.

## 1.0.0 (2000-02-29)

- A leap day in a century year.

## 0.9.0 (1999-01-01)

- The first.
]=] status)
set(expected [=[
pkg (2.0.0) unstable; urgency=medium

  * The --table option and bold text,
    over two lines.
  * A second item.

 -- Some One <one@example.org>  Mon, 01 Mar 2100 00:00:00 +0000

pkg (1.2.0) unstable; urgency=medium

  * Christmas.

 -- Some One <one@example.org>  Fri, 25 Dec 2026 00:00:00 +0000

pkg (1.1.0) unstable; urgency=medium

  * End of January.

 -- Some One <one@example.org>  Wed, 31 Jan 2024 00:00:00 +0000

pkg (1.0.0) unstable; urgency=medium

  * A leap day in a century year.

 -- Some One <one@example.org>  Tue, 29 Feb 2000 00:00:00 +0000

pkg (0.9.0) unstable; urgency=medium

  * The first.

 -- Some One <one@example.org>  Fri, 01 Jan 1999 00:00:00 +0000
]=])
if(NOT status EQUAL 0)
  list(APPEND failures "well-formed NEWS refused: ${errors}")
else()
  file(READ "${out}" written)
  if(NOT written STREQUAL expected)
    list(APPEND failures "well-formed NEWS gave:\n${written}\nwhere this was expected:\n${expected}")
  endif()
endif()

# Malformed files, each beside a good release: each case is a name, a part of
# the message it must give, then the file's text.
set(good "\n## 0.9.0 (2026-12-25)\n\n- Fine.\n")
set(long_line "- ")
string(REPEAT "x" 79 long_tail)
string(APPEND long_line "${long_tail}")
set(cases
  "a release heading without its date" "a heading neither" "## 1.0.0\n\n- An item.\n${good}"
  "a date that is no date" "is not a date" "## 1.0.0 (2026-13-01)\n\n- An item.\n${good}"
  "prose inside a release" "holds only" "## 1.0.0 (2026-12-25)\n\nA sentence, not an item.\n${good}"
  "a line too long for Debian's changelog" "longer than" "## 1.0.0 (2026-12-25)\n\n${long_line}\n${good}"
  "no release at all" "no release" "## Unreleased\n\n- An item.\n")
list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET cases ${i} name)
  list(GET cases ${j} message)
  list(GET cases ${k} text)
  run_generator("${text}" status)
  string(FIND "${errors}" "NEWS.md: " at_file)
  string(FIND "${errors}" "${message}" at_message)
  if(status EQUAL 0 OR EXISTS "${out}" OR at_file EQUAL -1 OR at_message EQUAL -1)
    list(APPEND failures "${name}: not refused with '${message}' (status ${status}, ${errors})")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
