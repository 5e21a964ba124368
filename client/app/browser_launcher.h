#pragma once

#include <functional>

// Opens url in the desktop's web browser; 1 on success, 0 on failure (after
// handing the explanation to the failure handler).
int http_fork(const char *url);

// Where the explanation of a link that could not be opened goes: the main
// window installs its display here; an empty handler drops it.
void set_browser_failure_handler(std::function<void(const char *explanation)> handler);
