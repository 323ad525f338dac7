# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A manual page as HTML, in its Windows form (FORM=1) or as on Linux (FORM=0):
#   cmake -DGROFF=groff -DPAGE=page.1 -DHTML=page.html -DFORM=1 -P manual-html.cmake
# groff stamps the time it made the page; the stamp is left out, so that the
# same page makes the same file.
execute_process(COMMAND ${GROFF} -man -Thtml -rwindows=${FORM} ${PAGE} OUTPUT_VARIABLE html COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "<!-- CreationDate: [^\n]*-->\n" "" html "${html}")
file(WRITE ${HTML} "${html}")
