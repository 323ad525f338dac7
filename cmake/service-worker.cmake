# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The site's service worker, with the site's files and its version, a hash
# of their names and contents, so that any change is a new version:
#   cmake -DSITE=dir -DFILES="a;b" -DIN=service-worker.js -DOUT=dir/service-worker.js -P service-worker.cmake
set(all "")
set(listed "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND all "${name} ${hash}\n")
  string(APPEND listed "\n  '${name}',")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${listed}\n")
configure_file(${IN} ${OUT} @ONLY)
