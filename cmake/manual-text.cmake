# A manual page as plain text with CR LF, for Windows:
#   cmake -DGROFF=groff -DPAGE=page.1 -DTEXT=page.txt -P manual-text.cmake
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${PAGE} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
