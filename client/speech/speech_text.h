// What the speech output says, without a display or a speech service: the
// cleaning of server text into spoken lines, the
// bounded queue of lines waiting for the voice, the reading cursor over the
// lines heard so far, and the sentences for the vitals, the map and the
// group.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

struct hpbar_display_data;
class vital_stats;

// Splits server text into complete lines and cleans each for the voice:
// escape sequences, control characters and bytes beyond 7-bit ASCII go (the
// displays show 7-bit text; the speech service wants valid UTF-8). Server
// tags never get here: the stream parser takes them out. Blank lines are
// not spoken.
class speech_line_splitter {
  public:
    // Complete lines found in text are appended to out.
    void feed(const char *text, std::size_t length, std::vector<std::string> &out);
    // A partial line (a prompt without a line feed) is spoken too, once the
    // text stops arriving; the main tick calls this.
    void flush(std::vector<std::string> &out);
    void clear() { pending_.clear(); }

  private:
    std::string pending_;
};

// One line as the voice should hear it; empty when nothing is left to say.
std::string clean_speech_line(const std::string &line);

// Lines waiting for the voice. When more than `capacity` lines wait, the
// oldest are dropped and the next line spoken is preceded by
// "skipped N lines", so the voice never lags the game by minutes.
class speech_queue {
  public:
    explicit speech_queue(std::size_t capacity = 12) : capacity_(capacity ? capacity : 1) {}

    void push(std::string line);
    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    // The next text to speak (with the skip notice in front, when lines were
    // dropped since the last one); false when nothing waits.
    bool pop(std::string &text);
    void clear();

  private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
    long skipped_ = 0;
};

// The lines heard so far, and a reading cursor over them that starts at the
// newest line. Keeps at most `capacity` lines.
class reading_cursor {
  public:
    explicit reading_cursor(std::size_t capacity = 2000) : capacity_(capacity ? capacity : 1) {}

    // A new line arrived; the cursor goes back to the newest line.
    void add(std::string line);
    // The line the cursor rests on after moving one line older or newer; at
    // either end it stays on the last line and says so ("top" / "bottom").
    std::string previous();
    std::string next();
    std::string current() const;
    // The newest line ("" when there is none).
    std::string last() const { return lines_.empty() ? std::string() : lines_.back(); }
    std::size_t size() const { return lines_.size(); }
    void clear();

  private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
    std::size_t pos_ = 0; // index into lines_; == size() - 1 at the newest
};

// "health 80 of 100, mana 30 of 50, movement 90 of 90, enemy goblin 40
// percent"; "no vitals yet" before the first "hp".
std::string vitals_sentence(const vital_stats &v, bool have_hp);
// "Dark forest. Exits: north, east and up." The mask is the "dirs" exit
// mask (-1: not known).
std::string map_sentence(const std::string &area, int exit_mask);
// "Group: Aria, health 20 of 40, mana ...; Bren, ..." or "No group."
std::string group_sentence(const std::vector<hpbar_display_data> &members);
