# SPDX-License-Identifier: MIT
# What the configure says when a tool is missing, with the Debian package that
# gives it, from packages.txt (the list that .ci/run installs from). A part left
# out for want of a tool is a warning on a developer's machine and an error
# under CI (CI=true in the environment): CI runs every part, or fails.
include_guard(GLOBAL)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../packages.txt)

# package_of(<name> <variable>): the package whose line in packages.txt names
# <name> (a command, or a name of the list's own); an error when none does.
function(package_of name variable)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packages.txt lines REGEX "^[^# ]")
  foreach(line ${lines})
    string(REGEX REPLACE " +" ";" fields "${line}")
    list(POP_FRONT fields package needed_by)
    if(name IN_LIST fields)
      set(${variable} ${package} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "packages.txt has no package that gives ${name}: add it to its package's line")
endfunction()

# left_out_for_want(<what> <name> [<description>]): says that <what> is left
# out because <name> (as packages.txt calls it; <description> in the text, if
# given) is not there: a warning, or under CI an error that fails the configure
# once all of it has been read.
function(left_out_for_want what name)
  package_of(${name} package)
  if(ARGC GREATER 2)
    set(name "${ARGV2}")
  endif()
  if("$ENV{CI}")
    message(SEND_ERROR "${what} cannot be left out under CI: they need ${name} (Debian package ${package}), "
                       "which is not installed.")
  else()
    message(WARNING "${what} are left out: they need ${name} (Debian package ${package}), which is not installed.")
  endif()
endfunction()

# required_tool(<variable> <tool> <what>): finds <tool> into <variable>, or
# ends the configure, naming its package: <what> cannot be built without it.
function(required_tool variable tool what)
  package_of(${tool} package)
  find_program(${variable} ${tool})
  if(NOT ${variable})
    message(FATAL_ERROR "${what} needs ${tool} (Debian package ${package}), which is not installed.")
  endif()
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()
