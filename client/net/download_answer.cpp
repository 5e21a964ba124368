/*
 * Reads one HTTP answer piece by piece and decides what a download attempt came to. header_line
 * treats each line as either a status line, which resets the per-answer counts through
 * start_answer, or a header, of which only Content-Length is read. body then counts every piece
 * against the limit, passes only 2xx bodies to the writer and reports whole percents. complete,
 * judge_download and redirect_stays_on_host read that state once the transfer has ended.
 */
#include "net/download_answer.h"

#include <cctype>
#include <cstring>

namespace {

constexpr long long kLengthLimit = 1000000000; // larger counts as not given without a limit

// Only text is lowered, so prefix must be written in lower case to match; a text shorter than
// prefix never matches.
bool starts_with_nocase(const std::string &text, const char *prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool equal_nocase(const std::string &a, const std::string &b) {
    return a.size() == b.size() && starts_with_nocase(a, b.c_str());
}

std::string trimmed(const std::string &text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// Digits only; -1 for anything else or a number too large to matter.
long long decimal(const std::string &text) {
    // Fifteen digits at most keep value * 10 far from overflowing a long long; an empty text is
    // not a number.
    if (text.empty() || text.size() > 15)
        return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

download_answer::download_answer(long long size_limit, writer write, reporter progress)
    : limit(size_limit), write(std::move(write)), progress(std::move(progress)) {}

void download_answer::restart() {
    // An empty line has no blank, so start_answer only zeroes the per-answer state and leaves the
    // status 0.
    start_answer(std::string());
    heard = false;
    not_written = false;
}

bool download_answer::header_line(const char *line, size_t size) {
    heard = true;
    // A null line counts as an empty one, as does the blank line that ends the headers once its
    // line end is stripped; neither changes anything.
    std::string text(line ? line : "", line ? size : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.compare(0, 5, "HTTP/") == 0)
        start_answer(text);
    else
        read_header(text);
    return !too_large;
}

// "HTTP/1.1 200 OK", "HTTP/2 404": the three digits after the first blank.
void download_answer::start_answer(const std::string &line) {
    status_code = 0;
    announced = 0;
    got = 0;
    last_percent = 0;
    too_large = false;
    // Example: "HTTP/1.1 200 OK" has its blank at 8, the digits "200" at 9..11 and a blank at 12,
    // so 200 is kept; "HTTP/1.1 2000" fails the check after the digits and keeps 0.
    size_t blank = line.find(' ');
    if (blank == std::string::npos || line.size() < blank + 4)
        return;
    long long code = decimal(line.substr(blank + 1, 3));
    if (code >= 100 && (line.size() == blank + 4 || line[blank + 4] == ' '))
        status_code = static_cast<int>(code);
}

void download_answer::read_header(const std::string &line) {
    if (!starts_with_nocase(line, "content-length:"))
        return;
    long long value = decimal(trimmed(line.substr(15)));
    // A value of more than fifteen digits reads as -1 but is surely larger than any limit, so it
    // counts as too large as well; other unreadable values only leave the length unknown.
    if (limit > 0 && (value > limit || (value < 0 && trimmed(line.substr(15)).size() > 15))) {
        too_large = true; // announced beyond the limit: no need to receive it
        return;
    }
    // Zero, unreadable or above kLengthLimit all mean no length, which turns off progress and the
    // length check in complete.
    announced = value > 0 && value <= kLengthLimit ? value : 0;
}

bool download_answer::body(const char *data, size_t size) {
    heard = true;
    // Every body byte counts, kept or not, so an endless error page is also stopped at the limit.
    got += static_cast<long long>(size);
    if (limit > 0 && got > limit) {
        too_large = true;
        return false;
    }
    if (status_code < 200 || status_code > 299)
        return true; // an error page or a redirection: read, never kept
    if (!write(data, size)) {
        not_written = true;
        return false;
    }
    if (announced > 0 && progress) {
        // Example: 250 of 1000 announced bytes gives 25; more than announced is capped at 100, and
        // the reporter hears only changes.
        int percent = static_cast<int>(got * 100.0 / announced);
        if (percent > 100)
            percent = 100;
        if (percent != last_percent) {
            last_percent = percent;
            progress(percent);
        }
    }
    return true;
}

bool download_answer::complete() const {
    return status_code >= 200 && status_code <= 299 && !too_large && !not_written &&
           (announced == 0 || got == announced);
}

download_verdict judge_download(transfer_end end, const download_answer &answer) {
    if (end == transfer_end::timed_out)
        return download_verdict::retry;
    if (end == transfer_end::unreachable)
        return answer.any_byte() ? download_verdict::failed : download_verdict::retry;
    if (end != transfer_end::finished)
        return download_verdict::failed;
    int status = answer.status();
    // 304 is not followed; like any other non-2xx status it reaches complete and fails.
    if (status >= 300 && status <= 399 && status != 304)
        return download_verdict::redirect;
    return answer.complete() ? download_verdict::success : download_verdict::failed;
}

bool redirect_stays_on_host(const std::string &url, const std::string &host, int port) {
    if (!starts_with_nocase(url, "http://"))
        return false;
    std::string authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    if (authority.find('@') != std::string::npos || authority.empty())
        return false;
    std::string name = authority, port_text;
    // Example: "[::1]:8080" finds "]:" at 4 and skip keeps the ']', giving name "[::1]" and port
    // "8080"; "web:81" splits at its last colon; a bare name keeps port 80.
    size_t colon = authority[0] == '[' ? authority.find("]:") : authority.rfind(':');
    if (colon != std::string::npos) {
        size_t skip = authority[0] == '[' ? 1 : 0;
        name = authority.substr(0, colon + skip);
        port_text = authority.substr(colon + skip + 1);
    }
    long long named = port_text.empty() ? 80 : decimal(port_text);
    if (named < 1 || named > 65535)
        return false;
    return equal_nocase(name, host) && named == (port ? port : 80);
}
