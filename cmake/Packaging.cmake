# Packages of the installed program, made by CPack: a Debian package on
# Linux, a zip on Windows. `cmake --workflow --preset package` and
# `--preset package-windows` build them. debian/ builds Debian's own
# package of the same install (dpkg-buildpackage).

set(CPACK_PACKAGE_NAME optimization)
set(CPACK_PACKAGE_VENDOR "${OPTIMIZATION_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${OPTIMIZATION_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exhaustive search for the numbers of uses of three methods")
# The long description, in lines that fit a terminal.
set(CPACK_PACKAGE_DESCRIPTION "A small desktop program with one window, Оптимизация (Optimization).
Each press of its button runs an exhaustive search over whole numbers x,
y and z from 0 to 100 for 10x + 3y + 8z = 500 and 3x + 6y + 4z = 300,
and appends each solution's x, y, z and their total to the window's four
labels. There is one solution: 20, 20 and 30, total 70.")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
# Checks made when the package is built, not when the project is configured.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake")
# Folders 0755 whatever the builder's umask.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "optimization-${PROJECT_VERSION}-win32")
  # The zip unpacks into one folder of its name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The program is linked stripped already (cmake/ProjectOptions.cmake).
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OPTIMIZATION_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OPTIMIZATION_HOMEPAGE}")
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The library dependencies are read from the binary by dpkg-shlibdeps
  # (PackagingChecks.cmake fails the package without it).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The control file's files readable by all, writable by root alone.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The program goes into the package without its symbol table; the build
  # tree keeps it for the debugger.
  set(CPACK_STRIP_FILES ON)
endif()

include(CPack)
