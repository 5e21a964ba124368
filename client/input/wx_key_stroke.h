// Translation of toolkit key events into the editor's key_stroke.
#pragma once

#include "input/input_keys.h"

class wxKeyEvent;

key_stroke key_stroke_from_wx(const wxKeyEvent &event);
