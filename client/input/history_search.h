// Reverse-incremental search of the command histories (Control-R): each
// character typed narrows the search to the newest stored command holding
// the text so far, the key again goes on to older ones, Escape gives back
// the line as it was, Return takes the match. No display: the line editor
// shows `shown_text()` in the command line while a search runs.
#pragma once

#include <string>
#include <vector>

class command_history;

class history_search {
  public:
    bool active() const { return active_; }

    // Starts a search over the stored commands of every history, the
    // current one first, newest first; `editing` is the line to give back.
    void begin(const command_history &history, const std::string &editing);
    void type(char c);
    void erase();
    // The key again: the next older command holding the text.
    void older();
    // Ends the search: the match (or the line as it was when nothing
    // matched), or with `cancel` the line as it was.
    std::string finish(bool cancel);

    const std::string &query() const { return query_; }
    // The command found; empty while nothing matches.
    const std::string &match() const { return match_; }
    bool failed() const { return failed_; }
    // What the command line shows: "(search) 'query': match", or
    // "(failed search)" when nothing holds the text.
    std::string shown_text() const;

  private:
    void find_from(size_t start, bool skip_same = false);

    std::vector<std::string> lines_; // newest first
    std::string editing_;
    std::string query_;
    std::string match_;
    size_t at_ = 0; // index of the match in lines_
    bool active_ = false;
    bool failed_ = false;
};
