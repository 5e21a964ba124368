#pragma once

// Opens url in the desktop's web browser; 1 on success, 0 on failure (after
// queuing an explanation for the main display).
int http_fork(const char *url);
