/*
 * Works out a key's echo without writing it: the caller sends the bytes and passes the returned
 * column to the next call.
 */
#include "console/echo.h"

#include "console/codepage.h"

namespace pcdialoge {

Echo echo_of(unsigned char code, unsigned column, bool terminal)
{
    switch (code) {
    case 13:
        return {{'\r'}, 1, 0};
    case 7:
        return {{'\a'}, 1, column};
    case 8:
        // Without this test, column - 1 would wrap from 0 to unknown_column.
        if (column == 0)
            return {{}, 0, 0};
        return {{'\b'}, 1, column - 1};
    case 10:
        if (terminal)
            return {{'\x1b', 'D'}, 2, column};
        return {{'\n'}, 1, column};
    default:
        // A glyph advances one column whatever its byte count: 129 (ü) is two bytes.
        Echo shown = {{}, 0, column + 1};
        shown.count = utf8::encode(codepage::glyph(code), shown.bytes);
        return shown;
    }
}

} // namespace pcdialoge
