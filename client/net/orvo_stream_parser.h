// Byte-at-a-time parser of the server's stream: plain text (with ANSI escapes
// left in for the display), the telnet ECHO option, the bell, and tags framed
// with semicolons. All state lives in members, so a chunk may end anywhere
// (in the middle of a tag name, its arguments or a telnet command) and the
// next chunk resumes exactly there.
#pragma once

// Where the parser's results go. The main window implements it; tests
// implement it as a recorder.
class stream_parser_sink {
  public:
    virtual ~stream_parser_sink() = default;
    virtual void display_socket_data(const char *run, int len) = 0;
    virtual void process_tagged_data(const char *name, const char *args, int len) = 0;
    virtual void ring_bell() = 0;
    virtual void enable_local_echo() = 0;
    virtual void disable_local_echo() = 0;
};

class orvo_stream_parser {
  public:
    enum state {
        idle = 0,
        text = 1,
        telnet_cmd = 10,
        telnet_option = 11,
        tag_type = 20,
        tag_with_args_name = 21,
        end_tag = 22,
        tag_arguments = 23,
        tag_without_args_name = 30,
    };

    static constexpr int kRunSize = 2560;
    static constexpr int kNameSize = 65;    // 63 characters usable, 64 abandons
    static constexpr int kArgsSize = 15000; // 14999 characters usable

    explicit orvo_stream_parser(stream_parser_sink &sink) : sink_(sink) {}

    // Back to plain text with both names emptied; done before every connect.
    void reset();
    void process(const char *data, int len);

    int parse_state = idle;
    unsigned char telnet_command = 0;
    char tag_name[kNameSize] = {};
    char end_tag_name[kNameSize] = {};
    int tag_index = 0;
    char tag_args[kArgsSize] = {};

  private:
    struct run_buffer {
        char text[kRunSize + 1];
        int count = 0;
    };

    void flush(run_buffer &run);
    void append_run(run_buffer &run, char c);
    int scan_text(run_buffer &run, const unsigned char *p, int n);
    void on_text_byte(run_buffer &run, unsigned char c);
    void on_telnet_option(run_buffer &run, unsigned char c);
    void on_tag_type(run_buffer &run, unsigned char c);
    void on_name_byte(unsigned char c, int next_state_on_semicolon);
    void on_argument_byte(unsigned char c);
    void on_end_tag_byte(unsigned char c);

    stream_parser_sink &sink_;
};
