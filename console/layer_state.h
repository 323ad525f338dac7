// What the layer keeps between calls on every platform, beside each
// platform's own state.
#pragma once

#include "console/pc_keys.h"

namespace pcdialoge {

struct LayerState {
    pc_keys::Codes pending;       // the codes still due from the last key
    bool keyboard_set_up = false; // the keyboard was made ready at the first key mode
};

extern LayerState layer_state;

} // namespace pcdialoge
