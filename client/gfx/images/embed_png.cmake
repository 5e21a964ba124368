# Writes OUTPUT, a C++ source holding each PNG file of INPUTS (a ;-list) as a
# byte array named after the file (lock.png -> lock_png) with its length
# (lock_png_len). Run with cmake -P at build time.
set(body "// Generated from client/gfx/images by embed_png.cmake; do not edit.\n")
string(APPEND body "#include <cstddef>\n\n")
foreach(png ${INPUTS})
  get_filename_component(name ${png} NAME)
  string(MAKE_C_IDENTIFIER ${name} symbol)
  file(READ ${png} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line (CMake's expressions have no counted repeats).
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line_of_bytes)
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "extern const unsigned char ${symbol}[] = {\n    ${bytes}};\n")
  string(APPEND body "extern const std::size_t ${symbol}_len = ${byte_count};\n\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${body}")
# Only a changed file is replaced, so an unchanged picture rebuilds nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
file(REMOVE ${OUTPUT}.tmp)
