# Run by CPack on the staged install, before it is packed
# (CPACK_PRE_BUILD_SCRIPTS). The install makes its folders with
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, less the builder's umask: a
# builder with umask 077 would ship folders only root can enter. Every
# folder of the package is 0755.
file(GLOB_RECURSE _entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(_folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${_entry}" AND NOT IS_SYMLINK "${_entry}")
    list(APPEND _folders "${_entry}")
  endif()
endforeach()
file(CHMOD ${_folders} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
