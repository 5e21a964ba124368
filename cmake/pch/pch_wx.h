// The toolkit headers the windows include, on top of the standard ones.
#pragma once

#include "pch_std.h"

#include <wx/wx.h>

#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/weakref.h>
