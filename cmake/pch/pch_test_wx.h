// The test framework and the toolkit, for the tests that drive windows.
#pragma once

#include "pch_wx.h"

#include <gtest/gtest.h>
