# One case of ReleaseInfoTest.cmake: reads CHANGELOG as the top of a
# debian/changelog for project version VERSION and prints the release date.
set(PROJECT_SOURCE_DIR "${CASE_DIR}")
set(PROJECT_VERSION "${VERSION}")
# The configure-dependency is the project's business, not this script's.
macro(set_property)
endmacro()
include("${RELEASE_INFO}")
message("release date: ${OPTIMIZATION_RELEASE_DATE}")
