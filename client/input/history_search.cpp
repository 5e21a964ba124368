#include "input/history_search.h"

#include "input/command_history.h"

void history_search::begin(const command_history &history, const std::string &editing) {
    lines_.clear();
    const int current = history.history_set();
    for (int k = 0; k < command_history::history_count; k++) {
        const int set = k == 0 ? current : (k <= current ? k - 1 : k);
        for (int i = 2; i < command_history::slot_count; i++)
            if (const std::string *line = history.stored(set, i))
                lines_.push_back(*line);
    }
    editing_ = editing;
    query_.clear();
    match_.clear();
    at_ = 0;
    failed_ = false;
    active_ = true;
}

// An empty query matches nothing yet; the match found stays while the text
// still holds it, as the search only narrows.
void history_search::find_from(size_t start, bool skip_same) {
    if (query_.empty()) {
        match_.clear();
        failed_ = false;
        return;
    }
    for (size_t i = start; i < lines_.size(); i++)
        if (lines_[i].find(query_) != std::string::npos && !(skip_same && lines_[i] == match_)) {
            at_ = i;
            match_ = lines_[i];
            failed_ = false;
            return;
        }
    failed_ = true;
}

void history_search::type(char c) {
    query_.push_back(c);
    find_from(match_.empty() ? 0 : at_);
}

// Taking a character back searches again from the newest command, so the
// match is the newest one holding the shorter text.
void history_search::erase() {
    if (query_.empty())
        return;
    query_.pop_back();
    match_.clear();
    find_from(0);
}

void history_search::older() {
    if (match_.empty())
        find_from(0);
    else
        find_from(at_ + 1, true); // a command stored twice is shown once
}

std::string history_search::finish(bool cancel) {
    active_ = false;
    if (cancel || match_.empty())
        return editing_;
    return match_;
}

std::string history_search::shown_text() const {
    if (failed_)
        return "(failed search) '" + query_ + "': " + match_;
    return "(search) '" + query_ + "': " + match_;
}
