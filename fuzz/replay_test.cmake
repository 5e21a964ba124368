# A test that replays a fuzz target's seeds and every input in tests/inputs
# (captured streams and fuzz findings) with the target's checks, from
# <target>_replay_test.cpp in the calling folder:
#   vh_fuzz_replay_test(<target> <seeds folder> <libraries>...)
function(vh_fuzz_replay_test target seeds)
  add_executable(${target}_replay_test ${target}_replay_test.cpp)
  target_link_libraries(${target}_replay_test PRIVATE ${ARGN} GTest::gtest_main)
  target_include_directories(${target}_replay_test PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_compile_definitions(${target}_replay_test PRIVATE
    CAPTURED_INPUTS_DIR="${CMAKE_SOURCE_DIR}/tests/inputs" SEEDS_DIR="${seeds}")
  add_test(NAME ${target}_replay_test COMMAND ${target}_replay_test)
endfunction()
