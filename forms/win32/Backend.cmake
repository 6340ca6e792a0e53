# The Win32 back end: Windows' own API and nothing else.

target_compile_definitions(optimization_forms PRIVATE
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
  # The headers declare what Windows 7 has; the program imports nothing
  # newer than Vista's (tests/package/windows-imports.sh holds it there) and
  # finds later functions by name at run time.
  WINVER=0x0601 _WIN32_WINNT=0x0601)
target_link_libraries(optimization_forms PRIVATE user32 gdi32 comctl32)
# Beside the peers that every back end has: the form's window and its
# message switch, and the controls' child windows.
target_sources(optimization_forms PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/win32/ChildWindow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/win32/Dpi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/win32/FormWindow.cpp)

if(MSVC)
  # A windowed program starts in main() like every other one.
  target_link_options(optimization_forms INTERFACE
    $<$<BOOL:$<TARGET_PROPERTY:WIN32_EXECUTABLE>>:/ENTRY:mainCRTStartup>)
endif()

# The program's manifest: version 6 of the common controls (buttons in the
# system's visual style) and each monitor's real pixel density (per-monitor
# awareness, version 2 where Windows has it): the back end maps the forms'
# logical pixels to the device pixels of the window's monitor itself.
set(FORMS_WIN32_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/forms_win32.manifest")
file(CONFIGURE OUTPUT "${FORMS_WIN32_MANIFEST}" CONTENT [=[<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>
    </windowsSettings>
  </application>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
      <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
      <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
</assembly>
]=])
set_property(GLOBAL PROPERTY FORMS_WIN32_MANIFEST "${FORMS_WIN32_MANIFEST}")

# Resources as Windows resources (forms_add_resources in
# forms/CMakeLists.txt): each text as RCDATA of its name, the icon as ICON of
# its name. The target with the icon is the program, which also gets the
# manifest. `texts`: names and files in pairs; `icon`: empty, or its name,
# .ico and .png.
function(forms_win32_add_resources target texts icon)
  get_property(manifest GLOBAL PROPERTY FORMS_WIN32_MANIFEST)
  # The resources are in the program's language, Russian (0x19, 0x01), as
  # its version resource states it.
  set(lines "LANGUAGE 0x19, 0x01\n")
  set(inputs "")
  while(texts)
    list(POP_FRONT texts name file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND lines "${name} RCDATA \"${file}\"\n")
    list(APPEND inputs "${file}")
  endwhile()
  if(icon)
    list(GET icon 0 name)
    list(GET icon 1 ico)
    cmake_path(ABSOLUTE_PATH ico BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND lines "${name} ICON \"${ico}\"\n")
    list(APPEND inputs "${ico}")
    if(MSVC)
      # The linker embeds it, merged with its own.
      target_sources(${target} PRIVATE "${manifest}")
    else()
      # 1: the manifest a process is created with; 24: RT_MANIFEST.
      string(APPEND lines "1 24 \"${manifest}\"\n")
      list(APPEND inputs "${manifest}")
    endif()
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  file(CONFIGURE OUTPUT "${rc}" CONTENT "${lines}")
  # The resource compiler reads these files; the build does not see that.
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${inputs}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()
