// The test framework, on top of the standard headers.
#pragma once

#include "pch_std.h"

#include <gtest/gtest.h>
