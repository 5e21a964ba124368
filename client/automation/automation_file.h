// A player's aliases, triggers and groups in a file of the settings folder,
// "<profile>.automation", in the client's XML dialect. Older clients never
// read it; a profile with nothing defined has no such file.
#pragma once

#include <string>

#include "automation/automation_engine.h"

// The file of a profile, or an empty text for a name that is not safe as a
// file name (it would leave the folder or is empty).
std::string automation_file_path(const std::string &directory, const std::string &profile);

enum class automation_load {
    none,    // no file: nothing defined
    loaded,  // everything in the file was read
    damaged, // read in part; the file is kept aside before it is replaced
};

// Replaces the engine's definitions with the file's. Unknown elements are
// skipped, bad values keep their defaults, bad patterns are left out (and
// make the load count as damaged).
automation_load load_automation_file(automation_engine &engine, const std::string &path);

// Writes the definitions if they changed since the load or the last save.
// With nothing defined an existing file is removed and none is made. After
// a damaged load the old file is first kept as "<path>.damaged" (or
// ".damaged1" and so on), so nothing the player had on disk is lost, and
// `loaded` no longer says damaged. Returns false only when a write failed
// (the old file is then as it was).
bool save_automation_file(automation_engine &engine, const std::string &path,
                          automation_load &loaded);
