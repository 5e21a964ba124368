// The command line's own access to the clipboard and its conversion of
// toolkit text into the client's 7-bit text.
#pragma once

#include <cstddef>
#include <string>

class wxString;

// Every character of s as one 7-bit character (seven_bit_char), at most
// limit of them.
std::string seven_bit_text(const wxString &s, std::size_t limit = std::string::npos);

// Like everything the client copies, pasted text arrives as 7-bit text of
// at most this many characters.
constexpr std::size_t clipboard_text_limit = 7999;

// Both use the primary selection where the platform has one, and show no
// dialogs when the clipboard is unavailable.
bool input_clipboard_get(std::string *text);
void input_clipboard_set(const std::string &text);
