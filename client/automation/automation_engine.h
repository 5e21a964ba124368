// The aliases and triggers of one player, with no display: a typed line goes
// in and the lines to send come out of a queue; a line of server text goes
// in and what it sets off comes out (commands, highlighted ranges, a gag,
// a sound, speech, a notification). Time is a number of milliseconds the
// caller passes, so the limits on runaway triggers follow its clock.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "automation/automation_defs.h"
#include "automation/automation_regex.h"
#include "automation/trigger_matcher.h"

struct outgoing_command {
    std::string text;
    bool client = false; // a "//" command for the client itself, not the server

    bool operator==(const outgoing_command &o) const {
        return text == o.text && client == o.client;
    }
};

struct highlight_span {
    int begin;
    int end; // one past the last character
    int rgb;

    bool operator==(const highlight_span &o) const {
        return begin == o.begin && end == o.end && rgb == o.rgb;
    }
};

// What one line of server text set off. Kept by the caller and reused, so
// that a line that matches nothing allocates nothing.
struct line_outcome {
    bool gag = false;
    bool speak = false;
    bool notify = false;
    std::vector<highlight_span> highlights; // in trigger order; later ones paint over
    std::vector<outgoing_command> commands;
    std::vector<std::string> sounds;
    std::vector<std::string> messages; // for the main display

    void clear();
};

class automation_engine {
  public:
    static constexpr int kMaxNesting = 8;
    static constexpr int kMaxExpansion = 500;     // commands from one typed line
    static constexpr int kMaxWaiting = 1000;      // commands in the queue
    static constexpr int kMaxDefinitions = 10000; // aliases, and triggers
    static constexpr int kRunawayFires = 20;      // a trigger's fires in one second
    static constexpr int kCommandsPerSecond = 50;

    automation_engine();
    ~automation_engine();
    automation_engine(const automation_engine &) = delete;
    automation_engine &operator=(const automation_engine &) = delete;

    // Off: PCRE2 alone checks every trigger (what a processor without SSSE3
    // gets); on by default where Hyperscan can run.
    void set_use_hyperscan(bool on);

    // ---- definitions. Each returns false with a message for the player
    // when the pattern does not compile or the list is full.
    bool set_alias(const alias_def &alias, std::string &error);
    bool remove_alias(const std::string &name);
    const alias_def *find_alias(const std::string &name) const;
    const std::vector<alias_def> &aliases() const { return aliases_; }

    bool set_trigger(const trigger_def &trigger, std::string &error);
    bool remove_trigger(const std::string &pattern, pattern_kind kind);
    const trigger_def *find_trigger(const std::string &pattern, pattern_kind kind) const;
    const std::vector<trigger_def> &triggers() const { return triggers_; }
    // A trigger whose commands (or sound, speech, notification) fired more
    // than kRunawayFires times within a second stops doing those until it is
    // defined again or its group is switched on; it still highlights and gags.
    bool trigger_paused(size_t index) const;

    // Groups are on unless switched off; switching one on also resumes its
    // paused triggers.
    void set_group(const std::string &name, bool on);
    bool group_on(const std::string &name) const;
    const std::map<std::string, bool> &groups() const { return groups_; }

    bool empty() const { return aliases_.empty() && triggers_.empty() && groups_.empty(); }
    void clear();
    // Set by every change of a definition or a group; the file code clears it.
    bool modified = false;

    // ---- typed lines. Expands a line through the aliases into the queue of
    // waiting commands; a line no alias takes is queued as it is. Returns
    // false, with a message and nothing queued, when the expansion nests too
    // deep or grows too long.
    bool expand(const std::string &line, std::vector<std::string> &messages);
    bool take_command(outgoing_command &out);
    size_t waiting() const { return waiting_.size(); }
    size_t drop_waiting();

    // Builds the matcher now if a change made it stale, rather than on the
    // next line (a thousand patterns take a moment to compile).
    void prepare() {
        if (stale_)
            rebuild();
    }

    // ---- server text. `line` holds no line feed and no colour escapes.
    void process_line(const char *line, size_t length, int64_t now_ms, line_outcome &out);
    long gagged_lines() const { return gagged_lines_; }

  private:
    struct compiled_alias {
        automation_regex regex; // pattern aliases only
    };
    struct trigger_state {
        automation_regex regex;
        int64_t fires[kRunawayFires];
        int next_fire = 0;
        int fire_count = 0;
        bool paused = false;
    };

    bool expand_into(const std::string &line, int depth, const alias_def *self, bool from_server,
                     std::vector<outgoing_command> &out, std::string &error) const;
    bool emit(const std::string &templ, const std::string &text, int depth, const alias_def *self,
              bool from_server, std::vector<outgoing_command> &out, std::string &error) const;
    static bool push(std::vector<outgoing_command> &out, outgoing_command command,
                     std::string &error);
    bool matches_pattern_alias(size_t index, const std::string &line) const;
    bool expand_word_alias(const alias_def &alias, const std::string &line, int depth,
                           bool from_server, std::vector<outgoing_command> &out,
                           std::string &error) const;
    bool expand_pattern_alias(size_t index, const std::string &line, int depth, bool from_server,
                              std::vector<outgoing_command> &out, std::string &error) const;
    bool trigger_active(size_t index) const;
    bool note_fire(size_t index, int64_t now_ms, line_outcome &out);
    bool command_allowed(int64_t now_ms, line_outcome &out);
    void fire(size_t index, const char *line, size_t length, int count, int64_t now_ms,
              line_outcome &out);
    void act(size_t index, const char *line, int count, int64_t now_ms, line_outcome &out);
    void add_highlights(size_t index, const char *line, size_t length, line_outcome &out);
    void rebuild();
    void changed();

    std::vector<alias_def> aliases_;
    std::vector<compiled_alias> alias_regex_;
    std::vector<trigger_def> triggers_;
    std::vector<trigger_state> states_;
    std::map<std::string, bool> groups_;
    std::deque<outgoing_command> waiting_;

    trigger_matcher matcher_;
    std::vector<unsigned> active_; // matcher index -> trigger index
    pcre2_real_match_data_8 *match_data_ = nullptr;
    bool use_hyperscan_ = true;
    bool stale_ = true;

    int64_t sent_[kCommandsPerSecond];
    int sent_next_ = 0;
    int sent_count_ = 0;
    bool limit_told_ = false;
    long gagged_lines_ = 0;
};
