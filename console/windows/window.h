// The console window of a program started from Explorer.
#pragma once

namespace pcdialoge::window {

// When the program is alone on its console (started from Explorer), the
// window would close with it before its last line can be read. Called on the
// way out, this keeps the window once the process has ended, whatever ended
// it: the title then says that the program has ended, and with what status,
// and the window stays until a key is pressed after the end. Otherwise
// nothing happens.
void hold_if_alone();

} // namespace pcdialoge::window
