# The subsystems of the main window, declared by the folder that holds each:
#
#   varnholm_subsystem(ORDER 300 FACTORY make_speech_subsystem
#                      HEADER speech/speech_subsystem_wx.h LIBRARY vh_speech_wx)
#
# The factory takes (wxWindow *parent, client_host &host) and may give null.
# The main window makes the subsystems by ORDER, lowest first: that is the
# order they are laid out and told of events. client/app writes the one
# source that calls every factory (varnholm_write_subsystem_list), so a
# folder left out of the build leaves out its subsystems and no factory is
# reached only through a table the linker could drop.
function(varnholm_subsystem)
  cmake_parse_arguments(S "" "ORDER;FACTORY;HEADER;LIBRARY" "" ${ARGN})
  if(NOT S_ORDER MATCHES "^[0-9]+$" OR NOT S_FACTORY OR NOT S_HEADER OR NOT S_LIBRARY)
    message(FATAL_ERROR "varnholm_subsystem needs ORDER (a number), FACTORY, HEADER and LIBRARY")
  endif()
  # Padded, so that sorting the text sorts the numbers.
  string(LENGTH "${S_ORDER}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set_property(GLOBAL APPEND PROPERTY VARNHOLM_SUBSYSTEM_LIST
               "${zeros}${S_ORDER}|${S_FACTORY}|${S_HEADER}|${S_LIBRARY}")
endfunction()

# Writes the source of make_all_subsystems() to `out` (rewritten only when
# it changes) and links `target` with every subsystem's library.
function(varnholm_write_subsystem_list target out)
  get_property(entries GLOBAL PROPERTY VARNHOLM_SUBSYSTEM_LIST)
  list(SORT entries)
  set(includes "")
  set(calls "")
  foreach(entry ${entries})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 1 factory)
    list(GET fields 2 header)
    list(GET fields 3 library)
    if(NOT includes MATCHES "\"${header}\"")
      string(APPEND includes "#include \"${header}\"\n")
    endif()
    string(APPEND calls "    add(list, ${factory}(parent, host));\n")
    if(NOT library STREQUAL target)
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
  set(text "// Made by the build from each folder's varnholm_subsystem() declarations.\n")
  string(APPEND text "#include \"app/subsystem_list.h\"\n\n${includes}\n")
  string(APPEND text "namespace {\n\n")
  string(APPEND text "void add(std::vector<std::unique_ptr<client_subsystem>> &list,\n")
  string(APPEND text "         std::unique_ptr<client_subsystem> s) {\n")
  string(APPEND text "    if (s)\n        list.push_back(std::move(s));\n}\n\n} // namespace\n\n")
  string(APPEND text "std::vector<std::unique_ptr<client_subsystem>> make_all_subsystems(wxWindow *parent,\n")
  string(APPEND text "                                                                   client_host &host) {\n")
  string(APPEND text "    std::vector<std::unique_ptr<client_subsystem>> list;\n${calls}    return list;\n}\n")
  file(WRITE "${out}.new" "${text}")
  configure_file("${out}.new" "${out}" COPYONLY)
  target_sources(${target} PRIVATE "${out}")
endfunction()
