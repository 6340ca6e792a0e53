# The Qt 6 Widgets back end.

target_link_libraries(optimization_forms PRIVATE Qt6::Widgets)
# The window manager's frame asked for before the window maps, on X11.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FrameExtents.cpp)
target_link_libraries(optimization_forms PRIVATE PkgConfig::XCB)
# Bringing Qt up: the session bus, and a display that cannot be opened.
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp)
set_target_properties(optimization_forms PROPERTIES AUTOMOC OFF)

# forms_add_resources(<target> TEXT <name> <file> ... ICON <name> <ico> <png>)
#
# Carries text resources (form descriptions) and the program's icon inside
# <target>. Here they become Qt resources, found as ":/<name>".
function(forms_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TEXT;ICON")
  set(files "")
  while(arg_TEXT)
    list(POP_FRONT arg_TEXT name file)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    list(APPEND files "${file}")
  endwhile()
  if(arg_ICON)
    list(GET arg_ICON 0 name)
    list(GET arg_ICON 2 png)
    set_source_files_properties("${png}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    list(APPEND files "${png}")
  endif()
  qt_add_resources(${target} "${target}_resources" PREFIX "/" FILES ${files})
endfunction()
