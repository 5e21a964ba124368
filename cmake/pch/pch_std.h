// The standard library headers most of our sources include, compiled once
// per build and shared by every library, program and test (see
// cmake/VarnholmPch.cmake). Only headers that change nothing for a source
// that did not ask for them belong here: no X11, no headers with macros of
// common names.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>
