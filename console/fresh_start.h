// For the layer's tests, which run many programs' worth of input in one
// process; not part of the library a program links.
#pragma once

namespace pcdialoge {

// Forgets all the layer keeps, as at the start of a program: what the streams
// hold and the platform's state, without touching the terminal or console.
void fresh_start();

} // namespace pcdialoge
