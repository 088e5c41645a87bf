#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

// Naive square and saw waves alias into a harsh buzz; PolyBLEP rounds off
// each jump over one sample and keeps them clean at no real cost.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Every waveform starts at zero and has no DC: a pulse is shifted by its
// mean, so a narrow pulse does not thump when its envelope moves.
double waveAt(Waveform wave, double duty, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine: return std::sin(2.0 * std::numbers::pi * phase);
        case Waveform::Triangle: {
            const double shifted = std::fmod(phase + 0.75, 1.0);
            return 4.0 * std::abs(shifted - 0.5) - 1.0;
        }
        case Waveform::Saw: {
            const double shifted = std::fmod(phase + 0.5, 1.0);
            return 2.0 * shifted - 1.0 - polyBlep(shifted, dt);
        }
        case Waveform::Square:
        case Waveform::Pulse: {
            const double width = wave == Waveform::Square ? 0.5 : duty;
            double value = phase < width ? 1.0 : -1.0;
            value += polyBlep(phase, dt);
            value -= polyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
            return value - (2.0 * width - 1.0);
        }
        case Waveform::Noise: break;
    }
    return 0.0;
}

// A fixed seed: the same note file always gives the same bytes.
class Noise {
public:
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state = 0x9E3779B9u;
};

constexpr double MIN_EDGE_MS = 0.5;

// Attack, decay and sustain while the note is held, then the release, all
// inside the note's own length: a note is silent at its first and its last
// sample whatever follows it.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& envelope, std::int64_t length, int rate) {
        const auto samples = [rate](double ms) { return static_cast<std::int64_t>(ms * rate / 1000.0); };
        // Even a "0 ms" attack or release takes half a millisecond: a note
        // that starts or stops at full level clicks.
        const std::int64_t shortest = samples(MIN_EDGE_MS) + 1;
        release = std::min(std::max(samples(envelope.releaseMs), shortest), length / 2);
        gate = length - release;
        attack = std::min(std::max(samples(envelope.attackMs), shortest), gate);
        decay = samples(envelope.decayMs);
        sustain = envelope.sustain;
        levelAtGate = held(gate);
    }

    double at(std::int64_t t) const {
        if (t < gate) {
            return held(t);
        }
        if (release == 0) {
            return 0.0;
        }
        const double left = 1.0 - static_cast<double>(t - gate) / static_cast<double>(release);
        return levelAtGate * left * left;
    }

private:
    double held(std::int64_t t) const {
        if (t < attack) {
            return static_cast<double>(t) / static_cast<double>(attack);
        }
        if (t - attack < decay) {
            const double left = 1.0 - static_cast<double>(t - attack) / static_cast<double>(decay);
            return sustain + (1.0 - sustain) * left * left;
        }
        return sustain;
    }

    std::int64_t attack = 0;
    std::int64_t decay = 0;
    std::int64_t gate = 0;
    std::int64_t release = 0;
    double sustain = 0.0;
    double levelAtGate = 0.0;
};

double frequencyOf(int midiPitch) { return 440.0 * std::exp2((midiPitch - 69) / 12.0); }

// Pitch offset in semitones t samples into a note: the slide, then vibrato.
double bendAt(const Voice& voice, std::int64_t t, int rate) {
    const double seconds = static_cast<double>(t) / rate;
    double semitones = 0.0;
    if (voice.slideSemitones != 0.0) {
        semitones += voice.slideSemitones * std::min(1.0, seconds * 1000.0 / voice.slideMs);
    }
    if (voice.vibratoCents != 0.0) {
        semitones +=
            voice.vibratoCents / 100.0 * std::sin(2.0 * std::numbers::pi * voice.vibratoHz * seconds);
    }
    return semitones;
}

void renderNote(const Score& score, const Voice& voice, const Note& note, Noise& noise,
                std::vector<double>& mix) {
    const std::int64_t start = sampleAtTick(score, note.startTick);
    const std::int64_t length = sampleAtTick(score, note.startTick + note.lengthTicks) - start;
    const double rate = score.sampleRate;
    const EnvelopeShape envelope(voice.envelope, length, score.sampleRate);
    std::vector<double> phases(note.pitches.size(), 0.0);
    const double smoothing =
        voice.filterHz > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * voice.filterHz / rate) : 1.0;
    double filtered = 0.0;
    std::vector<double> sound(static_cast<std::size_t>(length));
    std::vector<double> shape(static_cast<std::size_t>(length));
    for (std::int64_t t = 0; t < length; ++t) {
        double value = 0.0;
        if (voice.wave == Waveform::Noise) {
            value = noise.next();
        } else {
            const double bend = std::exp2(bendAt(voice, t, score.sampleRate) / 12.0);
            for (std::size_t k = 0; k < phases.size(); ++k) {
                const double dt = std::min(0.45, frequencyOf(note.pitches[k]) * bend / rate);
                value += waveAt(voice.wave, voice.duty, phases[k], dt);
                phases[k] += dt;
                phases[k] -= std::floor(phases[k]);
            }
        }
        filtered += smoothing * (value - filtered);
        const auto i = static_cast<std::size_t>(t);
        shape[i] = envelope.at(t);
        sound[i] = filtered * shape[i];
    }
    // A short or sliding note is lopsided: a kick's first half cycle is its
    // loudest. Taking away its mean in the envelope's own shape leaves no DC
    // and keeps the note silent at both ends.
    double soundSum = 0.0;
    double shapeSum = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        soundSum += sound[i];
        shapeSum += shape[i];
    }
    const double offset = shapeSum > 0.0 ? soundSum / shapeSum : 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        mix[static_cast<std::size_t>(start) + i] += (sound[i] - offset * shape[i]) * voice.volume;
    }
}

} // namespace

std::vector<std::int16_t> render(const Score& score) {
    const auto length = static_cast<std::size_t>(sampleAtTick(score, score.lengthTicks));
    std::vector<double> mix(length, 0.0);
    for (const Voice& voice : score.voices) {
        Noise noise;
        for (const Note& note : voice.notes) {
            renderNote(score, voice, note, noise, mix);
        }
    }

    double loudest = 0.0;
    for (const double sample : mix) {
        loudest = std::max(loudest, std::abs(sample));
    }
    const double scale = loudest > 0.0 ? score.peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double value = std::clamp(std::round(mix[i] * scale), -32767.0, 32767.0);
        pcm[i] = static_cast<std::int16_t>(value);
    }
    return pcm;
}

} // namespace soundgen
