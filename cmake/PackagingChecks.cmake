# Read by CPack as it starts to build a package (CPACK_PROJECT_CONFIG_FILE).
#
# A Debian package's Depends come from dpkg-shlibdeps. CPack without it
# writes a package that depends on nothing and says so only in a warning:
# such a package installs and then cannot start.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(_dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT _dpkg_shlibdeps)
    message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev; scripts/deps.sh package) is needed to "
                        "find the package's library dependencies")
  endif()
endif()
