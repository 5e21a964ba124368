// Saving the main display's scrollback as a log file. The log is written to
// a temporary file beside the chosen one and renamed over it only when every
// write and the close succeeded, so that a full disk or a vanished folder
// never leaves a half log (or a destroyed older one) under the chosen name.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

struct log_save_result {
    bool saved = false;
    // For the main display: what was saved where, or why nothing was.
    std::string message;
};

// Which writer a chosen file name gets: a name ending in ".txt" a plain-text
// log and one ending in ".html" or ".htm" an HTML log, whatever filter the
// file dialog shows (a player who types the name rarely looks at it); any
// other name follows the filter (1 is "Save as Plain Text").
bool log_wants_plain_text(const std::string &path, int filter_index);

// path: the file name as the file system wants it (bytes, opened as they
// are); shown_path: the same name as the toolkit gave it (UTF-8), converted
// to the client's 7-bit text for the message only. write_log writes the
// whole log to the open file.
log_save_result save_log_file(const std::string &path, const std::string &shown_path,
                              bool plain_text, const std::function<void(FILE *)> &write_log);
