# What a release is called and when it was made. The version is
# project(VERSION); the date, and the version it belongs to, is the top
# entry of debian/changelog, which every package carries. The two must
# agree: a new version starts with a new changelog entry
# (`dch -v <version>`).
#
# Sets OPTIMIZATION_RELEASE_DATE (YYYY-MM-DD) and the identity options a
# publisher sets (README, "Before publishing").

set(_changelog "${PROJECT_SOURCE_DIR}/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_changelog}")
file(STRINGS "${_changelog}" _changelog_head LIMIT_COUNT 1)
file(STRINGS "${_changelog}" _changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _changelog_head MATCHES "^optimization \\(([^)]+)\\) ")
  message(FATAL_ERROR "${_changelog}:1: the top entry does not start 'optimization (<version>)'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${_changelog}:1: the top entry is version ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
# " -- Name <address>  Tue, 22 Dec 2026 06:00:00 +0000"
if(NOT _changelog_trailer MATCHES
   "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9:]+ [+-][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "${_changelog}: the top entry's trailer is not ' -- Name <address>  "
                      "Day, DD Mon YYYY HH:MM:SS +ZZZZ': '${_changelog_trailer}'")
endif()
set(_day "${CMAKE_MATCH_2}")
set(_year "${CMAKE_MATCH_4}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_3}" _month)
if(_month LESS 0)
  message(FATAL_ERROR "${_changelog}: no month '${CMAKE_MATCH_3}' in the top entry's date")
endif()
math(EXPR _month "${_month} + 1")
if(_month LESS 10)
  set(_month "0${_month}")
endif()
string(LENGTH "${_day}" _day_digits)
if(_day_digits EQUAL 1)
  set(_day "0${_day}")
endif()
set(OPTIMIZATION_RELEASE_DATE "${_year}-${_month}-${_day}")

# --- The publisher's settings -----------------------------------------------
# Placeholders until the program has a domain of its own: set these before
# publishing (README, "Before publishing").
set(OPTIMIZATION_APP_ID "org.example.optimization"
    CACHE STRING "AppStream id of the program (reverse domain name); names its desktop entry")
set(OPTIMIZATION_HOMEPAGE "https://example.org/optimization"
    CACHE STRING "The program's home page, named in its metadata")
set(OPTIMIZATION_SCREENSHOT_URL "${OPTIMIZATION_HOMEPAGE}/screenshot.png"
    CACHE STRING "Where software centres fetch the program's screenshot (docs/screenshot.png)")
set(OPTIMIZATION_AUTHORS "The Optimization authors"
    CACHE STRING "Who holds the copyright: the metadata's developer, the exe's LegalCopyright")
