# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A manual page as HTML, in its Windows form (FORM=1) or as on Linux (FORM=0),
# laid out for phones as for desktops, in English, and, given BACK (a link),
# with a way back to the program's page:
#   cmake -DGROFF=groff -DPAGE=page.1 -DHTML=page.html -DFORM=1 [-DBACK=url] -P manual-html.cmake
# groff stamps the time it made the page; the stamp is left out, so that the
# same page makes the same file.
execute_process(COMMAND ${GROFF} -man -Thtml -rwindows=${FORM} ${PAGE} OUTPUT_VARIABLE html COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "<!-- CreationDate: [^\n]*-->\n" "" html "${html}")
string(REPLACE "<html>" "<html lang=\"en\">" html "${html}")

# groff indents by percentages and sets wide tables, which leave a phone a
# column of a few words: small screens get a narrow indent, wrapped examples
# and readable text; wide ones keep groff's layout within a line's measure.
set(layout [=[
<meta name="viewport" content="width=device-width, initial-scale=1">
<style type="text/css">
       body    { max-width: 48em; margin: 0 auto; padding: 0 1em; line-height: 1.4 }
       pre     { white-space: pre-wrap; overflow-wrap: anywhere }
       .back   { display: block; margin: 1em 0 }
       @media (max-width: 40em) {
         body       { font-size: 1.05em; padding: 0 0.75em }
         p, pre, table { margin-left: 0 !important; width: auto !important }
         td         { width: auto !important }
       }
</style>
]=])
string(REPLACE "</head>" "${layout}</head>" html "${html}")
if(BACK)
  string(REPLACE "<body>" "<body>\n<a class=\"back\" href=\"${BACK}\">&larr; Back to the program</a>" html "${html}")
endif()
file(WRITE ${HTML} "${html}")
