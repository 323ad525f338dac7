# SPDX-License-Identifier: MIT
# Compresses one file with gzip, run in its folder:
#   cmake -DNAME=file -DOUT=/path/file.gz [-DGZIP=/bin/gzip] -P gzip.cmake
# gzip -n leaves the time out of the header, as Debian wants; without the
# tool, CMake compresses the file itself.
if(GZIP)
  execute_process(COMMAND ${GZIP} -9 -n -c ${NAME} OUTPUT_FILE ${OUT} COMMAND_ERROR_IS_FATAL ANY)
else()
  file(ARCHIVE_CREATE OUTPUT ${OUT} PATHS ${NAME} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9 MTIME 0)
endif()
