# The language the project is written in: C++20, a usage requirement of
# every target of ours and, through the libraries that link it publicly, of
# whoever includes their headers.
add_library(optimization_language INTERFACE)
add_library(optimization::language ALIAS optimization_language)
target_compile_features(optimization_language INTERFACE cxx_std_20)

# Usage requirements shared by the project's own targets. Third-party code
# (GoogleTest, Qt) never links these, so warnings as errors
# (OPTIMIZATION_WARNINGS_AS_ERRORS) apply to our code only.

add_library(optimization_warnings INTERFACE)
add_library(optimization::warnings ALIAS optimization_warnings)
if(MSVC)
  target_compile_options(optimization_warnings INTERFACE /W4 /permissive- /utf-8
    $<$<BOOL:${OPTIMIZATION_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(optimization_warnings INTERFACE
    -Wall -Wextra -Wpedantic $<$<BOOL:${OPTIMIZATION_WARNINGS_AS_ERRORS}>:-Werror>
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
endif()

add_library(optimization_sanitizers INTERFACE)
add_library(optimization::sanitizers ALIAS optimization_sanitizers)
if(OPTIMIZATION_SANITIZE)
  if(MSVC)
    target_compile_options(optimization_sanitizers INTERFACE /fsanitize=address)
  else()
    set(_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    target_compile_options(optimization_sanitizers INTERFACE ${_sanitize_flags})
    target_link_options(optimization_sanitizers INTERFACE ${_sanitize_flags})
  endif()
endif()

# Windows programs carry their own C++ runtime, so that they start on a bare
# system: libgcc, libstdc++ and winpthread are linked in statically.
add_library(optimization_static_runtime INTERFACE)
add_library(optimization::static_runtime ALIAS optimization_static_runtime)
if(MINGW)
  target_link_options(optimization_static_runtime INTERFACE -static)
endif()

# --- MinGW: a small executable ----------------------------------------------
# The Windows program carries its runtimes, so its size is mostly what it
# links in. Every function and datum gets a section of its own, and the
# linker drops those nothing refers to. Our code is optimised for size: at
# -O3 it is some 170 KB, at -Os half that, and none of it is hot but the
# search, which keeps its own options (search/CMakeLists.txt). A release
# build is linked stripped: it carries no debug information of ours, only
# the symbol tables of the static runtimes.
add_library(optimization_small_binary INTERFACE)
add_library(optimization::small_binary ALIAS optimization_small_binary)
if(MINGW)
  target_compile_options(optimization_small_binary INTERFACE
    -ffunction-sections -fdata-sections $<$<CONFIG:Release,MinSizeRel>:-Os>)
  target_link_options(optimization_small_binary INTERFACE
    -Wl,--gc-sections $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()
# --- end of MinGW: a small executable ---------------------------------------

# With fuzzers on, all of our code carries libFuzzer's coverage
# instrumentation, so that the fuzzer is guided by the library it calls and
# not only by its own entry point. The fuzzer executables add the libFuzzer
# runtime themselves (fuzz/CMakeLists.txt).
add_library(optimization_fuzzing INTERFACE)
add_library(optimization::fuzzing ALIAS optimization_fuzzing)
if(OPTIMIZATION_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "OPTIMIZATION_BUILD_FUZZERS needs clang (libFuzzer); "
                        "this is ${CMAKE_CXX_COMPILER_ID}. Use the preset 'fuzz'.")
  endif()
  target_compile_options(optimization_fuzzing INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(optimization_fuzzing INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Every target of ours links this one.
add_library(optimization_options INTERFACE)
add_library(optimization::options ALIAS optimization_options)
target_link_libraries(optimization_options INTERFACE
  optimization_language optimization_warnings optimization_sanitizers optimization_static_runtime optimization_fuzzing
  optimization_small_binary)
