// What one HTTP answer means for a download, fed as it arrives: its header
// lines (the status line first), then the pieces of its body. It knows no
// sockets and no HTTP library, so the downloader feeds it from libcurl's
// callbacks and a test or a fuzz target feeds it from plain bytes.
//
// Only the body of a 2xx answer is written; every body counts towards the
// size limit, and the transfer stops as soon as the limit is passed, so an
// endless answer costs at most the limit in disk and time.
#pragma once

#include <functional>
#include <string>

// How the transport ended, in the downloader's terms.
enum class transfer_end {
    finished,    // the answer ended as HTTP frames it
    unreachable, // no connection: name not found, refused, reset, nothing sent back
    timed_out,   // no connection in time, or slower than the low-speed limit
    stopped,     // the answer handler stopped it (limit, write failure)
    cut,         // the connection ended inside the body
    other,       // anything else the library reports
};

// What the downloader does next with the request.
enum class download_verdict {
    success,  // the body is complete: keep the file
    failed,   // give up; the old file stays
    retry,    // the host was not reached, or too slow: wait and try again
    redirect, // a redirection: follow it if it stays on the web host
};

class download_answer {
  public:
    using writer = std::function<bool(const char *data, size_t size)>;
    using reporter = std::function<void(int percent)>;

    // size_limit: the most body bytes accepted (0: no limit). write gets the
    // body of a 2xx answer and returns false when it could not keep it;
    // progress gets whole percents 1..100 when the length is known.
    download_answer(long long size_limit, writer write, reporter progress = nullptr);

    // One header line, with or without its line end. A line beginning
    // "HTTP/" starts a new answer. False: stop the transfer.
    bool header_line(const char *line, size_t size);
    // A piece of the body. False: stop the transfer.
    bool body(const char *data, size_t size);
    // Forgets all that was heard, for another attempt.
    void restart();

    int status() const { return status_code; }
    long long length() const { return announced; } // 0: not given
    long long received() const { return got; }
    bool any_byte() const { return heard; }
    bool over_limit() const { return too_large; }
    bool write_failed() const { return not_written; }
    // A 2xx answer whose body was kept whole (as long as announced).
    bool complete() const;

  private:
    void start_answer(const std::string &line);
    void read_header(const std::string &line);

    long long limit;
    writer write;
    reporter progress;
    int status_code = 0;
    long long announced = 0;
    long long got = 0;
    int last_percent = 0;
    bool heard = false;
    bool too_large = false;
    bool not_written = false;
};

// The next step for a request after one attempt. A server's answer (any
// status) or a body cut short ends the request; a host that never answered
// and a transfer slower than the low-speed limit are tried again.
download_verdict judge_download(transfer_end end, const download_answer &answer);

// True when url (an absolute "http://" URL, as the HTTP library resolves a
// redirection) names the given host and port (80 when the URL names
// none). Anything else, or anything this cannot read, is refused.
bool redirect_stays_on_host(const std::string &url, const std::string &host, int port);
