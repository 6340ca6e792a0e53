# The Windows zip, made by CPack (`cmake --workflow --preset package-windows`).
# Linux's package is Debian's own (debian/, dpkg-buildpackage), of the same
# install.
if(NOT WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME optimization)
set(CPACK_PACKAGE_VENDOR "${OPTIMIZATION_AUTHORS}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "optimization-${PROJECT_VERSION}-win32")
# The zip unpacks into one folder of its name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The program is linked stripped already (cmake/ProjectOptions.cmake).

include(CPack)
