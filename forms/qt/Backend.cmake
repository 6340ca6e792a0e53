# The Qt 6 Widgets back end.

target_link_libraries(optimization_forms PRIVATE Qt6::Widgets)
# Beside the peers that every back end has: the form's window.
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FormWindow.cpp)
# What screen readers are told of a form's window.
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AccessibleWindow.cpp)
# The window manager's frame asked for before the window maps, on X11.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FrameExtents.cpp)
target_link_libraries(optimization_forms PRIVATE PkgConfig::XCB)
# Bringing Qt up: the session bus, and a display that cannot be opened.
target_sources(optimization_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp)
set_target_properties(optimization_forms PROPERTIES AUTOMOC OFF)

# Resources as Qt resources, found as ":/<name>" (forms_add_resources in
# forms/CMakeLists.txt). `texts`: names and files in pairs; `icon`: empty,
# or its name, .ico and .png.
function(forms_qt_add_resources target texts icon)
  set(files "")
  while(texts)
    list(POP_FRONT texts name file)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    list(APPEND files "${file}")
  endwhile()
  if(icon)
    list(GET icon 0 name)
    list(GET icon 2 png)
    set_source_files_properties("${png}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    list(APPEND files "${png}")
  endif()
  qt_add_resources(${target} "${target}_resources" PREFIX "/" FILES ${files})
endfunction()
