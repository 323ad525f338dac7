# SPDX-License-Identifier: MIT
# pcdialoge_add_page(<target> [TITLE <text>] [MANUAL <file.html>])
#
# Makes the folder <target>-page/ in the current binary folder: index.html,
# the program's one file <target>.js and the page's own files (the terminal,
# the page's script and style, the licences of the terminal and of this
# project). The folder works opened from the file system and from any
# static host. TITLE names the page (the target's name without it); MANUAL
# is an HTML page linked from the page's help, copied as
# manual/<target>.html, where the page's script looks for a program's manual.
#
# Expects PCDIALOGE_PAGE_FILES (the page's files) and PCDIALOGE_PAGE_TEMPLATE
# (index.html with @PAGE_...@ in place of the program's name, title and
# manual), which the package sets.
function(pcdialoge_add_page target)
  cmake_parse_arguments(PARSE_ARGV 1 PAGE "" "TITLE;MANUAL" "")
  if(PAGE_UNPARSED_ARGUMENTS OR PAGE_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "pcdialoge_add_page(${target} ...): unknown or empty arguments "
                        "${PAGE_UNPARSED_ARGUMENTS} ${PAGE_KEYWORDS_MISSING_VALUES}; it takes TITLE and MANUAL")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "pcdialoge_add_page(${target}): no target of that name; add_executable(${target} ...) first")
  endif()
  if(NOT DEFINED PAGE_TITLE)
    set(PAGE_TITLE ${target})
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-page)

  # The program, its title and its manual are attributes in the page, which
  # the page's script reads: the title is escaped for HTML.
  set(PAGE_PROGRAM ${target})
  # One call each, & first: an entity ends in ";", which a CMake list would split at.
  string(REPLACE "&" "&amp;" PAGE_TITLE "${PAGE_TITLE}")
  string(REPLACE "<" "&lt;" PAGE_TITLE "${PAGE_TITLE}")
  string(REPLACE ">" "&gt;" PAGE_TITLE "${PAGE_TITLE}")
  string(REPLACE "\"" "&quot;" PAGE_TITLE "${PAGE_TITLE}")
  string(REPLACE "'" "&#39;" PAGE_TITLE "${PAGE_TITLE}")
  set(outputs ${folder}/${target}.js)
  set(commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${folder}/${target}.js)
  set(depends ${target} ${PCDIALOGE_PAGE_FILES})
  if(DEFINED PAGE_MANUAL)
    get_filename_component(manual ${PAGE_MANUAL} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${manual})
      message(FATAL_ERROR "pcdialoge_add_page(${target}): the manual ${manual} is not there")
    endif()
    list(APPEND outputs ${folder}/manual/${target}.html)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${manual} ${folder}/manual/${target}.html)
    list(APPEND depends ${manual})
    set(PAGE_MANUAL manual/${target}.html)
  endif()
  configure_file(${PCDIALOGE_PAGE_TEMPLATE} ${folder}/index.html @ONLY)

  foreach(file ${PCDIALOGE_PAGE_FILES})
    get_filename_component(name ${file} NAME)
    list(APPEND outputs ${folder}/${name})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/${name})
  endforeach()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${depends} VERBATIM)
  add_custom_target(${target}-page ALL DEPENDS ${outputs})
endfunction()
