/*
 * Holds the player's aliases and triggers and applies them. Typed lines expand through the aliases
 * into a queue of outgoing commands. Each line of server text is matched against the triggers to
 * gag, highlight, send commands, play sounds or notify. aliases_ runs in parallel with
 * alias_regex_, and triggers_ with states_, and every change keeps an entry at the same index in
 * both vectors of a pair. Changes mark the matcher stale, and process_line rebuilds it before the
 * next line. Expansion is bounded by nesting depth and command count; triggers are bounded by a
 * runaway limit on each trigger and a shared limit on commands sent per second.
 */
#include "automation/automation_engine.h"

#include <algorithm>
#include <utility>

namespace {

// Times are in milliseconds, the unit of the now_ms values passed in.
constexpr int64_t kSecond = 1000;
// Braces delimit the arguments of a client command: text that came from the
// server fills an argument but can never end it or add another.
const char kArgumentDelimiters[] = "{}";

// A line that starts with "//" goes to the client's own commands.
bool is_client_command(const std::string &text) {
    return text.size() >= 2 && text[0] == '/' && text[1] == '/';
}

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

std::string first_word(const std::string &text) {
    size_t begin = 0;
    while (begin < text.size() && is_space(text[begin]))
        begin++;
    size_t end = begin;
    while (end < text.size() && !is_space(text[end]))
        end++;
    return text.substr(begin, end - begin);
}

// The words after the first one, and all of them as one text.
void split_arguments(const std::string &line, std::vector<std::string> &words, std::string &rest) {
    // Skips leading space, then the first word, then the space after it: "k  orc  big " gives rest
    // "orc  big" and the words "orc" and "big". A line of one word gives an empty rest and no
    // words.
    size_t at = line.find_first_not_of(" \t");
    at = at == std::string::npos ? line.size() : line.find_first_of(" \t", at);
    at = at == std::string::npos ? line.size() : line.find_first_not_of(" \t", at);
    rest = at == std::string::npos ? std::string() : line.substr(at);
    while (!rest.empty() && is_space(rest.back()))
        rest.pop_back();
    size_t i = 0;
    while (i < rest.size()) {
        size_t end = rest.find_first_of(" \t", i);
        end = end == std::string::npos ? rest.size() : end;
        words.push_back(rest.substr(i, end - i));
        i = rest.find_first_not_of(" \t", end);
        i = i == std::string::npos ? rest.size() : i;
    }
}

// True when any command holds $1..$9 or $*; $0 does not count.
bool uses_arguments(const std::vector<std::string> &commands) {
    for (const std::string &c : commands)
        for (size_t i = 0; i + 1 < c.size(); i++)
            if (c[i] == '$' && ((c[i + 1] >= '1' && c[i + 1] <= '9') || c[i + 1] == '*'))
                return true;
    return false;
}

// Copies text, dropping each of the two characters in strip. A null strip copies everything.
void append_without(std::string &out, const std::string &text, const char *strip) {
    for (char c : text)
        if (!strip || !std::char_traits<char>::find(strip, 2, c))
            out += c;
}

// $1..$9 the words, $* all of them, $$ a dollar.
std::string substitute_words(const std::string &templ, const std::vector<std::string> &words,
                             const std::string &rest, const char *strip) {
    std::string out;
    for (size_t i = 0; i < templ.size(); i++) {
        char next = i + 1 < templ.size() ? templ[i + 1] : 0;
        // A '$' followed by anything other than '$', '*' or a digit from 1 to 9, and a '$' at the
        // very end, are kept as they are.
        if (templ[i] != '$' || !(next == '$' || next == '*' || (next >= '1' && next <= '9'))) {
            out += templ[i];
            continue;
        }
        i++;
        if (next == '$')
            out += '$';
        else if (next == '*')
            append_without(out, rest, strip);
        else if (static_cast<size_t>(next - '1') < words.size())
            append_without(out, words[static_cast<size_t>(next - '1')], strip);
    }
    return out;
}

} // namespace

// Resets every field, because process_line reuses the caller's outcome for each line.
void line_outcome::clear() {
    gag = speak = notify = false;
    highlights.clear();
    commands.clear();
    sounds.clear();
    messages.clear();
}

// Starts with Hyperscan on wherever trigger_matcher reports it as usable.
automation_engine::automation_engine() : use_hyperscan_(trigger_matcher::hyperscan_usable()) {}

automation_engine::~automation_engine() {
    free_match_data(match_data_);
}

void automation_engine::set_use_hyperscan(bool on) {
    // Cannot be switched on where Hyperscan is not usable. Either way, the matcher is rebuilt
    // before the next line.
    use_hyperscan_ = on && trigger_matcher::hyperscan_usable();
    stale_ = true;
}

void automation_engine::changed() {
    // modified tells the owner that the definitions changed; stale_ asks for a rebuild of the
    // matcher.
    modified = true;
    stale_ = true;
}

// ------------------------------------------------------------ definitions

bool automation_engine::set_alias(const alias_def &alias, std::string &error) {
    // Compiled only for a pattern alias. A word alias keeps an empty entry so that alias_regex_
    // stays in step with aliases_.
    compiled_alias compiled;
    size_t offset = 0;
    if (alias.name.empty()) {
        error = "An alias needs a name.";
        return false;
    }
    if (alias.is_pattern &&
        !compiled.regex.compile(alias.name, pattern_kind::regex, error, offset)) {
        // The position comes from compile, and the compiler's own message is set inside the
        // player's message.
        error = "Bad pattern /" + alias.name + "/ at position " + std::to_string(offset) + ": " +
                error + ".";
        return false;
    }
    for (size_t i = 0; i < aliases_.size(); i++) {
        // The name and the kind together form the key: the same name as a word alias and as a
        // pattern alias gives two definitions.
        if (aliases_[i].name == alias.name && aliases_[i].is_pattern == alias.is_pattern) {
            aliases_[i] = alias;
            alias_regex_[i] = std::move(compiled);
            changed();
            return true;
        }
    }
    // The cap applies only to new definitions; replacing one always has room.
    if (aliases_.size() >= static_cast<size_t>(kMaxDefinitions)) {
        error = "No room for more aliases.";
        return false;
    }
    aliases_.push_back(alias);
    alias_regex_.push_back(std::move(compiled));
    changed();
    return true;
}

bool automation_engine::remove_alias(const std::string &name) {
    for (size_t i = 0; i < aliases_.size(); i++) {
        if (aliases_[i].name == name) {
            aliases_.erase(aliases_.begin() + static_cast<long>(i));
            alias_regex_.erase(alias_regex_.begin() + static_cast<long>(i));
            changed();
            return true;
        }
    }
    return false;
}

// Returns the first alias with that name, in definition order, whatever its kind.
const alias_def *automation_engine::find_alias(const std::string &name) const {
    for (const alias_def &a : aliases_)
        if (a.name == name)
            return &a;
    return nullptr;
}

bool automation_engine::set_trigger(const trigger_def &trigger, std::string &error) {
    trigger_state state;
    size_t offset = 0;
    if (trigger.pattern.empty()) {
        error = "A trigger needs a pattern.";
        return false;
    }
    // Every kind goes through compile along with its kind, so a pattern is checked whatever its
    // kind.
    if (!state.regex.compile(trigger.pattern, trigger.kind, error, offset)) {
        error = "Bad pattern " + pattern_source(trigger) + " at position " +
                std::to_string(offset) + ": " + error + ".";
        return false;
    }
    for (size_t i = 0; i < triggers_.size(); i++) {
        if (triggers_[i].pattern == trigger.pattern && triggers_[i].kind == trigger.kind) {
            triggers_[i] = trigger;
            states_[i] = std::move(state); // a redefined trigger starts afresh
            changed();
            return true;
        }
    }
    if (triggers_.size() >= static_cast<size_t>(kMaxDefinitions)) {
        error = "No room for more triggers.";
        return false;
    }
    triggers_.push_back(trigger);
    states_.push_back(std::move(state));
    changed();
    return true;
}

bool automation_engine::remove_trigger(const std::string &pattern, pattern_kind kind) {
    for (size_t i = 0; i < triggers_.size(); i++) {
        if (triggers_[i].pattern == pattern && triggers_[i].kind == kind) {
            triggers_.erase(triggers_.begin() + static_cast<long>(i));
            states_.erase(states_.begin() + static_cast<long>(i));
            changed();
            return true;
        }
    }
    return false;
}

const trigger_def *automation_engine::find_trigger(const std::string &pattern,
                                                   pattern_kind kind) const {
    for (const trigger_def &t : triggers_)
        if (t.pattern == pattern && t.kind == kind)
            return &t;
    return nullptr;
}

bool automation_engine::trigger_paused(size_t index) const {
    // An out-of-range index counts as not paused.
    return index < states_.size() && states_[index].paused;
}

// Switching a group changes no pattern: the matcher keeps every trigger
// with an action, and a switched-off one is passed over when it matches, so
// a player switching groups in a fight never waits for a rebuild.
void automation_engine::set_group(const std::string &name, bool on) {
    groups_[name] = on;
    // Switching a group on clears the pause and fire history of its triggers, so a paused runaway
    // trigger resumes. Switching a group off only records it, and trigger_active reads that for
    // each line.
    for (size_t i = 0; on && i < triggers_.size(); i++) {
        if (triggers_[i].group == name) {
            states_[i].paused = false;
            states_[i].fire_count = 0;
            states_[i].next_fire = 0;
        }
    }
    // Not marked stale: a group change needs no rebuild of the matcher.
    modified = true;
}

bool automation_engine::group_on(const std::string &name) const {
    auto it = groups_.find(name);
    return it == groups_.end() || it->second;
}

void automation_engine::clear() {
    aliases_.clear();
    alias_regex_.clear();
    triggers_.clear();
    states_.clear();
    groups_.clear();
    waiting_.clear();
    // The cleared engine counts as unmodified. The history of sent commands used by the rate limit
    // is kept.
    stale_ = true;
    modified = false;
}

// ------------------------------------------------------------ typed lines

bool automation_engine::expand(const std::string &line, std::vector<std::string> &messages) {
    std::vector<outgoing_command> out;
    std::string error;
    // Expands into a local list first, so an error queues nothing.
    if (!expand_into(line, 0, nullptr, false, out, error)) {
        messages.push_back(error);
        return false;
    }
    // All or nothing: when the queue would go above kMaxWaiting, none of the line's commands are
    // queued.
    if (waiting_.size() + out.size() > static_cast<size_t>(kMaxWaiting)) {
        messages.push_back("Too many commands are waiting: \"" + line + "\" was not sent.");
        return false;
    }
    for (outgoing_command &c : out)
        waiting_.push_back(std::move(c));
    return true;
}

// First in, first out, so commands go out in the order they were expanded.
bool automation_engine::take_command(outgoing_command &out) {
    if (waiting_.empty())
        return false;
    out = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
}

size_t automation_engine::drop_waiting() {
    size_t n = waiting_.size();
    waiting_.clear();
    return n;
}

// One command of an alias or a trigger, after substitution: a client command
// goes out as it is; any other goes through the aliases again, except that
// text from the server never chooses a client command or an alias.
bool automation_engine::emit(const std::string &templ, const std::string &text, int depth,
                             const alias_def *self, bool from_server,
                             std::vector<outgoing_command> &out, std::string &error) const {
    // The template decides, not the result: only a command the player wrote as "//..." runs as a
    // client command.
    if (is_client_command(templ))
        return push(out, {text, true}, error);
    // A server line "//x" filling a template "$1" is sent as plain text. It is neither run as a
    // client command nor expanded as an alias.
    if (from_server &&
        (is_client_command(text) || first_word(templ).find('$') != std::string::npos))
        return push(out, {text, false}, error);
    return expand_into(text, depth, self, from_server, out, error);
}

bool automation_engine::push(std::vector<outgoing_command> &out, outgoing_command command,
                             std::string &error) {
    // The cap covers one whole expansion, nested aliases included, because out is shared all the
    // way down the recursion.
    if (out.size() >= static_cast<size_t>(kMaxExpansion)) {
        error = "An alias made more than " + std::to_string(kMaxExpansion) +
                " commands: nothing was sent.";
        return false;
    }
    out.push_back(std::move(command));
    return true;
}

bool automation_engine::expand_into(const std::string &line, int depth, const alias_def *self,
                                    bool from_server, std::vector<outgoing_command> &out,
                                    std::string &error) const {
    // A client command is never looked up among the aliases.
    if (is_client_command(line))
        return push(out, {line, true}, error);
    std::string word = first_word(line);
    // Aliases are tried in definition order, and the first one that takes the line wins. An alias
    // is skipped inside its own expansion, so k with the command "k $*" sends k to the server
    // instead of looping.
    for (size_t i = 0; i < aliases_.size(); i++) {
        const alias_def &a = aliases_[i];
        // A pattern alias looks at the whole line, which in a trigger's
        // command holds server text: only a named alias serves there.
        if (!a.enabled || &a == self || (from_server && a.is_pattern))
            continue;
        bool takes = a.is_pattern ? matches_pattern_alias(i, line) : a.name == word;
        if (!takes)
            continue;
        // Depth grows by one for each alias applied, so a chain deeper than kMaxNesting fails the
        // whole line.
        if (depth >= kMaxNesting) {
            error = "Aliases nest more than " + std::to_string(kMaxNesting) + " deep at \"" +
                    a.name + "\": nothing was sent.";
            return false;
        }
        return a.is_pattern ? expand_pattern_alias(i, line, depth, from_server, out, error)
                            : expand_word_alias(a, line, depth, from_server, out, error);
    }
    // No alias took the line, so it goes out unchanged.
    return push(out, {line, false}, error);
}

bool automation_engine::matches_pattern_alias(size_t index, const std::string &line) const {
    const automation_regex &regex = alias_regex_[index].regex;
    // The match data is sized for this regex and is allocated and freed on every call.
    pcre2_real_match_data_8 *data = make_match_data(regex.capture_count());
    bool found = regex.match(line.data(), line.size(), 0, data) > 0;
    free_match_data(data);
    return found;
}

bool automation_engine::expand_word_alias(const alias_def &alias, const std::string &line,
                                          int depth, bool from_server,
                                          std::vector<outgoing_command> &out,
                                          std::string &error) const {
    std::vector<std::string> words;
    std::string rest;
    split_arguments(line, words, rest);
    // The rest is added only when no command uses $1..$9 or $*, and only after the last command.
    bool append_rest = !rest.empty() && !uses_arguments(alias.commands);
    for (size_t i = 0; i < alias.commands.size(); i++) {
        const std::string &templ = alias.commands[i];
        // Server text inside a client command loses its braces, so it can neither close an
        // argument nor open another.
        const char *strip = from_server && is_client_command(templ) ? kArgumentDelimiters : nullptr;
        std::string text = substitute_words(templ, words, rest, strip);
        // An alias that names no argument passes them on after its last
        // command, so "k orc" with k for "kill" sends "kill orc".
        if (append_rest && i + 1 == alias.commands.size()) {
            text += ' ';
            append_without(text, rest, strip);
        }
        if (!emit(templ, text, depth + 1, &alias, from_server, out, error))
            return false;
    }
    return true;
}

bool automation_engine::expand_pattern_alias(size_t index, const std::string &line, int depth,
                                             bool from_server, std::vector<outgoing_command> &out,
                                             std::string &error) const {
    const alias_def &alias = aliases_[index];
    const automation_regex &regex = alias_regex_[index].regex;
    pcre2_real_match_data_8 *data = make_match_data(regex.capture_count());
    // Matched again, this time to keep the captures for substitution.
    int count = regex.match(line.data(), line.size(), 0, data);
    bool ok = true;
    for (const std::string &templ : alias.commands) {
        const char *strip = from_server && is_client_command(templ) ? kArgumentDelimiters : nullptr;
        std::string text = substitute_captures(templ, line.c_str(), regex, data, count, strip);
        // The first error stops the expansion. The match data is freed on both paths.
        if (!(ok = emit(templ, text, depth + 1, &alias, from_server, out, error)))
            break;
    }
    free_match_data(data);
    return ok;
}

// ------------------------------------------------------------ server text

bool automation_engine::trigger_active(size_t index) const {
    const trigger_def &t = triggers_[index];
    // A switched-off group silences its triggers here, line by line, without a rebuild.
    return t.enabled && t.has_action() && group_on(t.group);
}

void automation_engine::rebuild() {
    // active_ maps matcher pattern ids to trigger indices. Triggers with no action are left out;
    // disabled ones stay in and are skipped line by line.
    active_.clear();
    std::vector<matcher_pattern> patterns;
    int captures = 0;
    for (size_t i = 0; i < triggers_.size(); i++) {
        if (!triggers_[i].has_action())
            continue;
        active_.push_back(static_cast<unsigned>(i));
        patterns.push_back({triggers_[i].pattern, triggers_[i].kind});
        // One match buffer, sized for the largest capture count, serves every trigger.
        captures = std::max(captures, states_[i].regex.capture_count());
    }
    matcher_.build(patterns, use_hyperscan_);
    free_match_data(match_data_);
    match_data_ = make_match_data(captures);
    stale_ = false;
}

void automation_engine::process_line(const char *line, size_t length, int64_t now_ms,
                                     line_outcome &out) {
    // Cleared even when there are no triggers, so a reused outcome never carries the effects of a
    // previous line.
    out.clear();
    if (stale_)
        rebuild();
    if (active_.empty())
        return;
    // The matcher gives candidates, and each is confirmed with its own regex. That match also
    // fills match_data_ with the captures fire needs.
    for (unsigned id : matcher_.candidates(line, length)) {
        size_t index = active_[id];
        if (!trigger_active(index))
            continue;
        int count = states_[index].regex.match(line, length, 0, match_data_);
        if (count > 0)
            fire(index, line, length, count, now_ms, out);
    }
    // Counts the lines hidden by at least one trigger.
    if (out.gag)
        gagged_lines_++;
}

// Counts a fire; the one that makes more than the allowed fires within a
// second pauses the trigger instead of acting.
bool automation_engine::note_fire(size_t index, int64_t now_ms, line_outcome &out) {
    trigger_state &s = states_[index];
    if (s.paused)
        return false;
    // fires is a ring of the last kRunawayFires fire times, and once it is full next_fire points
    // at the oldest. If that oldest fire is under a second old, this fire would be one too many
    // within a second.
    if (s.fire_count == kRunawayFires && now_ms - s.fires[s.next_fire] < kSecond) {
        s.paused = true;
        const trigger_def &t = triggers_[index];
        out.messages.push_back(
            "Trigger " + pattern_source(t) + " fired more than " + std::to_string(kRunawayFires) +
            " times in one second and is paused; //group {" + t.group + "} on resumes it.");
        // The pausing fire is neither recorded nor acted on. Later fires return false until the
        // group is switched on.
        return false;
    }
    if (s.fire_count < kRunawayFires)
        s.fire_count++;
    s.fires[s.next_fire] = now_ms;
    s.next_fire = (s.next_fire + 1) % kRunawayFires;
    return true;
}

bool automation_engine::command_allowed(int64_t now_ms, line_outcome &out) {
    // The same kind of ring as for fires, but shared by every trigger. At the limit, a command is
    // refused while the oldest of the last kCommandsPerSecond sends is under a second old.
    if (sent_count_ == kCommandsPerSecond && now_ms - sent_[sent_next_] < kSecond) {
        // limit_told_ makes the refusal message appear once per run of refusals; the next allowed
        // command resets it.
        if (!limit_told_)
            out.messages.push_back("Triggers may send " + std::to_string(kCommandsPerSecond) +
                                   " commands a second: the others were not sent.");
        limit_told_ = true;
        return false;
    }
    limit_told_ = false;
    if (sent_count_ < kCommandsPerSecond)
        sent_count_++;
    sent_[sent_next_] = now_ms;
    sent_next_ = (sent_next_ + 1) % kCommandsPerSecond;
    return true;
}

void automation_engine::fire(size_t index, const char *line, size_t length, int count,
                             int64_t now_ms, line_outcome &out) {
    const trigger_def &t = triggers_[index];
    // Gag adds up over every trigger that fires on the line. A paused trigger still gags and
    // highlights, because only act is held back.
    out.gag = out.gag || t.gag;
    // act runs before add_highlights because its substitutions read the captures in match_data_.
    if (t.has_commands() && note_fire(index, now_ms, out))
        act(index, line, count, now_ms, out);
    if (t.highlight != kNoColour)
        add_highlights(index, line, length, out); // overwrites the first match's captures
}

// What a trigger does besides colouring and hiding: only this can feed on
// itself through the server, so only this pauses when a trigger runs away.
void automation_engine::act(size_t index, const char *line, int count, int64_t now_ms,
                            line_outcome &out) {
    const trigger_def &t = triggers_[index];
    const automation_regex &regex = states_[index].regex;
    std::vector<outgoing_command> commands;
    std::string error;
    for (const std::string &templ : t.commands) {
        // Always stripped, because every command here holds server text.
        const char *strip = is_client_command(templ) ? kArgumentDelimiters : nullptr;
        std::string text = substitute_captures(templ, line, regex, match_data_, count, strip);
        // Depth 0 with no alias of its own. from_server keeps out pattern aliases and any client
        // command or alias that server text would choose.
        if (!emit(templ, text, 0, nullptr, true, commands, error)) {
            out.messages.push_back(error);
            // One failing command drops all of this trigger's commands, but its sound, speak and
            // notify still apply.
            commands.clear();
            break;
        }
    }
    // Each command is checked against the shared per-second limit on its own, so a trigger can
    // send some of its commands and lose the rest.
    for (outgoing_command &c : commands)
        if (command_allowed(now_ms, out))
            out.commands.push_back(std::move(c));
    if (!t.sound.empty())
        out.sounds.push_back(t.sound);
    out.speak = out.speak || t.speak;
    out.notify = out.notify || t.notify;
}

// The matched text, every time it occurs, or the whole line. Anchored kinds
// match once.
void automation_engine::add_highlights(size_t index, const char *line, size_t length,
                                       line_outcome &out) {
    const trigger_def &t = triggers_[index];
    const automation_regex &regex = states_[index].regex;
    if (t.highlight_line) {
        // A whole-line highlight is one span over the full length.
        out.highlights.push_back({0, static_cast<int>(length), t.highlight});
        return;
    }
    bool once = t.kind == pattern_kind::line || t.kind == pattern_kind::start;
    size_t start = 0;
    // start may equal length, so an empty match at the end is tried once.
    while (start <= length) {
        int count = regex.match(line, length, start, match_data_);
        size_t begin = 0, end = 0;
        if (count == 0 || !capture_range(match_data_, count, 0, begin, end))
            break;
        // An empty match gives no span.
        if (end > begin)
            out.highlights.push_back({static_cast<int>(begin), static_cast<int>(end), t.highlight});
        if (once)
            break;
        // After an empty match the search moves one past it, so the loop always advances. The
        // pattern "a" in "banana" gives the spans 1-2, 3-4 and 5-6.
        start = end > begin ? end : end + 1;
    }
}
