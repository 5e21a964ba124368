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
