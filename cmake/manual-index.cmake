# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The manual's front page, a link to each program's page with its one line:
#   cmake -DINDEX=index.html -DPAGES="a.1;b.1" -P manual-index.cmake
set(items "")
foreach(page ${PAGES})
  get_filename_component(name ${page} NAME_WE)
  file(STRINGS ${page} lines)
  list(FIND lines ".SH NAME" at)
  math(EXPR at "${at} + 1")
  list(GET lines ${at} line)
  string(REGEX REPLACE "^[^ ]+ \\\\- " "" summary "${line}")
  string(REPLACE "\\-" "-" summary "${summary}")
  string(APPEND items "<li><a href=\"${name}.html\"><b>${name}</b></a>: ${summary}</li>\n")
endforeach()
file(WRITE ${INDEX} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>pcdialoge: the manual</title>
</head>
<body>
<h1>pcdialoge: the manual</h1>
<p>Nine small German console dialogues, each started by its name at the
console (cmd or PowerShell) in the folder of the programs, or with a
double-click in Explorer.</p>
<ul>
${items}</ul>
</body>
</html>
")
