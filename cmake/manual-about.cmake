# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A manual page's DESCRIPTION as a script for the page beside its terminal:
#   cmake -DGROFF=groff -DPAGE=page.1 -DOUT=page.about.js -P manual-about.cmake
# The script calls pcdialogeAbout with the section's paragraphs, as plain text.
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-u -rLL=4000n ${PAGE}
                OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\nDESCRIPTION\n(.*)" section "${text}")
string(REGEX REPLACE "^\nDESCRIPTION\n" "" section "${section}")
string(REGEX REPLACE "\n[A-Z][A-Z ]*\n.*" "" section "${section}")
string(REPLACE "\\" "\\\\" section "${section}")
string(REPLACE "\"" "\\\"" section "${section}")
string(REPLACE ";" "@SEMICOLON@" section "${section}") # a text's own, kept out of CMake's lists
string(REGEX REPLACE "\n[ \t]*\n" ";" paragraphs "${section}")
set(items)
foreach(paragraph IN LISTS paragraphs)
  string(STRIP "${paragraph}" paragraph)
  string(REGEX REPLACE "[ \n]+" " " paragraph "${paragraph}")
  string(REPLACE "@SEMICOLON@" "\\;" paragraph "${paragraph}")
  if(paragraph)
    list(APPEND items "\"${paragraph}\"")
  endif()
endforeach()
list(JOIN items ",\n  " items)
string(REPLACE "\\;" ";" items "${items}")
file(WRITE ${OUT} "pcdialogeAbout([\n  ${items},\n]);\n")
