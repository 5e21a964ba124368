# A window test: the toolkit started by tests/gfx/wx_test_main.cpp, the X
# server held for the run (tests that need it never run at the same time),
# the shared test support linked. The toolkit keeps caches until exit; leak
# reports would only show those.
#   vh_x_test(<name> <sources>... LIBS <libraries>... [TIMEOUT <seconds>])
function(vh_x_test name)
  cmake_parse_arguments(arg "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  find_package(X11 REQUIRED)
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/tests/gfx/wx_test_main.cpp)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} vh_test_support GTest::gtest X11::X11)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xserver TIMEOUT ${arg_TIMEOUT}
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endfunction()

# A test built from the client's sources themselves with AddressSanitizer
# and UBSan, so that every read and write is checked even in an ordinary
# build.
#   vh_sanitized_test(<name> <sources>...)
function(vh_sanitized_test name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/client)
  target_compile_options(${name} PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  target_link_libraries(${name} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# A Python script that drives the real client under the X server
# (tests/e2e/client_harness.py), against the demo server or a scripted
# server of its own. Needs Python3 found by the caller.
#   vh_e2e_test(<name> <script>)
function(vh_e2e_test name script)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "VARNHOLM_BINARY=$<TARGET_FILE:varnholm>;VARNHOLM_DEMO_SERVER=$<TARGET_FILE:varnholm-demo-server>"
    RESOURCE_LOCK xserver TIMEOUT 300)
endfunction()
