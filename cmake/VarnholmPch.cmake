# Precompiled headers, shared. The toolkit's and the standard library's
# headers are most of what each source costs to compile; they are
# precompiled once per flavour below, and every library, program and test
# reuses the one of its flavour:
#
#   vh_pch_std          standard library               (pch/pch_std.h)
#   vh_pch_test         ... and GoogleTest             (pch/pch_test.h)
#   vh_pch_std_wxdefs   standard library, with the toolkit's definitions
#   vh_pch_test_wxdefs  ... and GoogleTest
#   vh_pch_wx           standard library and wxWidgets  (pch/pch_wx.h)
#   vh_pch_test_wx      ... and GoogleTest             (pch/pch_test_wx.h)
#
# A precompiled header only serves sources compiled with the same
# definitions and flags: a folder that includes the toolkit's use file
# compiles all its targets with the toolkit's definitions, the display-free
# libraries there too. Only targets that link the toolkit get its headers:
# they make a source need the toolkit's libraries. Targets with compile
# options of their own (the sanitized tests) keep compiling the headers
# themselves.
# -DVARNHOLM_PCH=OFF turns all of it off, e.g. to check that every source
# includes what it uses.

# Every target defined in `dir` and the folders below it.
function(varnholm_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    varnholm_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether `target` links the toolkit, directly or through its libraries.
function(varnholm_links_wx target out)
  get_property(known GLOBAL PROPERTY VARNHOLM_LINKS_WX_${target} SET)
  if(NOT known)
    set(links FALSE)
    get_target_property(type ${target} TYPE)
    set(libraries)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libraries ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library ${libraries} ${interface})
      string(REGEX REPLACE "^\\$<(TARGET_NAME_IF_EXISTS|LINK_ONLY):(.*)>$" "\\2" library "${library}")
      if(library MATCHES "wx_(gtk|base)")
        set(links TRUE)
      elseif(TARGET ${library} AND NOT library MATCHES "::")
        varnholm_links_wx(${library} below)
        if(below)
          set(links TRUE)
        endif()
      endif()
      if(links)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY VARNHOLM_LINKS_WX_${target} ${links})
  endif()
  get_property(links GLOBAL PROPERTY VARNHOLM_LINKS_WX_${target})
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(varnholm_share_precompiled_headers)
  varnholm_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^vh_pch_")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    # A target starts with its folder's options; only options of its own count.
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_property(folder_options DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
    if(options)
      list(REMOVE_ITEM options ${folder_options})
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(options OR NOT sources)
      continue()
    endif()
    get_property(definitions DIRECTORY ${dir} PROPERTY COMPILE_DEFINITIONS)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    set(flavour vh_pch)
    if(libraries MATCHES "GTest::")
      string(APPEND flavour _test)
    endif()
    if(flavour STREQUAL "vh_pch")
      string(APPEND flavour _std)
    endif()
    if(definitions MATCHES "__WXGTK__")
      varnholm_links_wx(${target} links_wx)
      if(links_wx)
        string(REPLACE "_std" "" flavour ${flavour})
        string(APPEND flavour _wx)
      else()
        string(APPEND flavour _wxdefs)
      endif()
    endif()
    if(TARGET ${flavour})
      target_precompile_headers(${target} REUSE_FROM ${flavour})
    endif()
  endforeach()
endfunction()
