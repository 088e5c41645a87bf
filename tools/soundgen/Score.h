#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Time inside a piece is counted in ticks: 384 to a whole note, so that every
// duration a note file may write (halves down to 1/192, triplets, dots) is a
// whole number of ticks and sums of them stay exact.
inline constexpr std::int64_t TICKS_PER_WHOLE = 384;

enum class Waveform { Sine, Triangle, Square, Pulse, Saw, Noise };

// Times in milliseconds; sustain is a level from 0 to 1.
struct Envelope {
    double attackMs = 5.0;
    double decayMs = 60.0;
    double sustain = 0.7;
    double releaseMs = 40.0;
};

// One sounded event: a single pitch, a chord, or an unpitched hit (noise).
struct Note {
    std::int64_t startTick = 0;
    std::int64_t lengthTicks = 0;
    std::vector<int> pitches; // MIDI numbers; empty for a hit
    int line = 0;             // where the note file wrote it
};

struct Voice {
    std::string name;
    int line = 0;
    Waveform wave = Waveform::Sine;
    double duty = 0.5; // pulse only
    Envelope envelope;
    double volume = 0.5;
    double vibratoCents = 0.0;
    double vibratoHz = 0.0;
    double slideSemitones = 0.0; // pitch glide at the start of each note...
    double slideMs = 0.0;        // ...reached after this long, then held
    double filterHz = 0.0;       // one-pole low-pass; 0 leaves it out
    std::vector<Note> notes;
    std::int64_t lengthTicks = 0; // notes and rests together
};

struct Score {
    int sampleRate = 44100;
    int tempo = 120; // quarter notes per minute
    bool loop = false;
    double peak = 0.89; // the loudest sample, as a fraction of full scale
    std::vector<Voice> voices;
    std::int64_t lengthTicks = 0;
};

// The sample at which a tick falls, rounded to the nearest. Every note edge
// and the piece's end go through this one function, so a looping piece ends
// exactly where its first note starts again.
std::int64_t sampleAtTick(const Score& score, std::int64_t tick);

} // namespace soundgen
