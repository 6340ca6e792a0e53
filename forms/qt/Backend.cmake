# The Qt 6 Widgets back end.

target_link_libraries(optimization_forms PRIVATE Qt6::Widgets)
# Bringing Qt up: the session bus, and a display that cannot be opened.
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp)
set_target_properties(optimization_forms PROPERTIES AUTOMOC OFF)

# forms_add_resources(<target> TEXT <name> <file> ... ICON <name> <ico> <png>)
#
# Carries text resources (form descriptions) and the program's icon inside
# <target>. Here they become Qt resources, found as ":/<name>".
function(forms_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TEXT;ICON")
  set(entries "")
  while(arg_TEXT)
    list(POP_FRONT arg_TEXT name file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND entries "    <file alias=\"${name}\">${file}</file>\n")
  endwhile()
  if(arg_ICON)
    list(GET arg_ICON 0 name)
    list(GET arg_ICON 2 png)
    cmake_path(ABSOLUTE_PATH png BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND entries "    <file alias=\"${name}\">${png}</file>\n")
  endif()
  set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.qrc")
  file(CONFIGURE OUTPUT "${qrc}" CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
  qt_add_resources(resource_sources "${qrc}")
  target_sources(${target} PRIVATE ${resource_sources})
endfunction()
