# SPDX-License-Identifier: MIT
# add_manual_html(<variable> <html> <page> [WINDOWS] [BACK <link>])
#
# Makes <html> of the manual page <page> when built, as on Linux or, with
# WINDOWS, in the page's Windows form (by manual-html.cmake), with BACK a
# link at its top back to <link> (the program's page), and appends
# <html> to <variable>. groff makes HTML only with its HTML device, which
# the package groff has and groff-base alone has not: without it no page is
# made nor appended, and the configure step says so once.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/packages.cmake)
find_program(GROFF groff)

function(add_manual_html variable html page)
  cmake_parse_arguments(PARSE_ARGV 3 MANUAL "WINDOWS" "BACK" "")
  groff_makes_html(${page} made)
  if(NOT made)
    return()
  endif()
  if(MANUAL_WINDOWS)
    set(form 1)
  else()
    set(form 0)
  endif()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manual-html.cmake)
  add_custom_command(OUTPUT ${html}
                     COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${page} -DHTML=${html} -DFORM=${form} -DBACK=${MANUAL_BACK}
                             -P ${script}
                     DEPENDS ${page} ${script} VERBATIM)
  set(${variable} ${${variable}} ${html} PARENT_SCOPE)
endfunction()

# Whether groff makes HTML here, tried once in a configure step on the first
# page asked for.
function(groff_makes_html page result)
  get_property(tried GLOBAL PROPERTY GROFF_MAKES_HTML SET)
  if(NOT tried)
    set(works FALSE)
    if(NOT GROFF)
      set(why "there is no groff")
    else()
      execute_process(COMMAND ${GROFF} -man -Thtml ${page} RESULT_VARIABLE failed OUTPUT_QUIET
                      ERROR_VARIABLE why ERROR_STRIP_TRAILING_WHITESPACE)
      if(NOT failed)
        set(works TRUE)
      endif()
    endif()
    if(NOT works)
      # The package groff has the HTML device; groff-base alone has not.
      left_out_for_want("The HTML manuals" groff-html "groff's HTML device (${why})")
    endif()
    set_property(GLOBAL PROPERTY GROFF_MAKES_HTML ${works})
  endif()
  get_property(works GLOBAL PROPERTY GROFF_MAKES_HTML)
  set(${result} ${works} PARENT_SCOPE)
endfunction()
