// The voice: something that speaks one text at a time and says when it is
// done. The subsystem keeps its own queue and hands the voice the next line
// only when the last one finished, so a stop or a flood is decided here and
// not in the speech service's own queue.
#pragma once

#include <memory>
#include <string>

class speech_output {
  public:
    virtual ~speech_output() = default;
    // Connects; false (and an explanation in *why) when no speech service
    // answers.
    virtual bool open(std::string *why) = 0;
    virtual void speak(const std::string &text) = 0;
    // Stops what is being spoken now.
    virtual void stop() = 0;
    // True while a text handed to speak() has not finished.
    virtual bool busy() const = 0;
};

// speech-dispatcher through libspeechd (the player's own voice, rate and
// language apply).
std::unique_ptr<speech_output> make_speech_dispatcher_output();
