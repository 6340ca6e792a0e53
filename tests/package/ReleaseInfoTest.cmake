# The release date as cmake/ReleaseInfo.cmake reads it from the changelog's
# top entry, and the entries it refuses. cmake -DRELEASE_INFO=... -P this.

# name | version of the project | first line | trailer | expected output;
# an @ in a first line stands for the semicolon a list cannot hold.
set(cases
  "december|1.0.0|optimization (1.0.0) unstable@ urgency=medium| -- A <a@example.org>  Tue, 22 Dec 2026 06:00:00 +0000|release date: 2026-12-22"
  "january|1.0.0|optimization (1.0.0) unstable@ urgency=medium| -- A <a@example.org>  Thu, 01 Jan 2026 00:00:00 +0000|release date: 2026-01-01"
  "one-digit-day|2.1.0|optimization (2.1.0) unstable@ urgency=low| -- A <a@example.org>  Sun, 1 Feb 2026 23:59:59 +0100|release date: 2026-02-01"
  "september|1.0.0|optimization (1.0.0) unstable@ urgency=medium| -- A <a@example.org>  Wed, 09 Sep 2026 12:00:00 -0700|release date: 2026-09-09"
  "other-version|1.0.0|optimization (1.0.1) unstable@ urgency=medium| -- A <a@example.org>  Tue, 22 Dec 2026 06:00:00 +0000|the top entry is version 1.0.1, the project is 1.0.0"
  "other-package|1.0.0|another (1.0.0) unstable@ urgency=medium| -- A <a@example.org>  Tue, 22 Dec 2026 06:00:00 +0000|does not start 'optimization (<version>)'"
  "no-month|1.0.0|optimization (1.0.0) unstable@ urgency=medium| -- A <a@example.org>  Tue, 22 Dez 2026 06:00:00 +0000|no month 'Dez'"
  "no-date|1.0.0|optimization (1.0.0) unstable@ urgency=medium| -- A <a@example.org>|the top entry's trailer is not")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 version)
  list(GET fields 2 head)
  list(GET fields 3 trailer)
  list(GET fields 4 expected)
  string(REPLACE "@" ";" head "${head}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/release-info/${name}")
  file(WRITE "${dir}/debian/changelog" "${head}\n\n  * A change.\n\n${trailer}\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DCASE_DIR=${dir} -DVERSION=${version} -DRELEASE_INFO=${RELEASE_INFO}
            -P "${CMAKE_CURRENT_LIST_DIR}/ReleaseInfoCase.cmake"
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  string(REGEX REPLACE "\n *" " " out "${out}")
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    message(SEND_ERROR "${name}: expected '${expected}', got (status ${status}): ${out}")
    math(EXPR failures "${failures} + 1")
  elseif(expected MATCHES "^release date:" AND NOT status EQUAL 0)
    message(SEND_ERROR "${name}: read the date but failed (status ${status}): ${out}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT expected MATCHES "^release date:" AND status EQUAL 0)
    message(SEND_ERROR "${name}: accepted an entry it must refuse: ${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} release-info cases failed")
endif()
list(LENGTH cases count)
message("release-info: ${count} cases pass")
