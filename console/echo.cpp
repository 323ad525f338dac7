/*
 * Works out, from its arguments alone, the bytes that show a key's code and the cursor column
 * after them; the caller writes and stores both.
 */
#include "console/echo.h"

#include "console/codepage.h"
#include "console/control_codes.h"

namespace pcdialoge {

Echo echo_of(unsigned char code, unsigned column, bool terminal)
{
    switch (code) {
    case control::enter:
        return {{'\r'}, 1, 0};
    case control::bell:
        return {{'\a'}, 1, column};
    case control::backspace:
        // Without this test, column - 1 would wrap round to unknown_column.
        if (column == 0)
            return {{}, 0, 0};
        return {{'\b'}, 1, column - 1};
    case control::line_feed:
        if (terminal)
            return {{control::escape, 'D'}, 2, column};
        return {{'\n'}, 1, column};
    default:
        // One column per glyph, however many bytes: 129 (ü) at column 5 gives two bytes and column
        // 6.
        Echo shown = {{}, 0, column + 1};
        shown.count = utf8::encode(codepage::glyph(code), shown.bytes);
        return shown;
    }
}

} // namespace pcdialoge
