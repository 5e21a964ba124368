// Which link texts may be handed to the desktop's browser, and in what form.
#pragma once

#include <string>

// Web links pass as they are; a bare "www.example.org" or "example.org/x"
// gets "http://" in front. Anything else (other schemes, local files,
// empty text) is refused: returns false.
bool browser_url_for(const char *link, std::string &url);
