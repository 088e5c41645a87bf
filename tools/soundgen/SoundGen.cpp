/*
 * Turns a note file into a WAV file in one pass: read, parse, render, write. Reading, parsing and
 * writing share one error string, and the first of them to fail ends the run with status 1.
 */
#include "SoundGen.h"

#include "NoteParser.h"
#include "Synth.h"
#include "WavFile.h"

#include <fstream>
#include <sstream>

namespace soundgen {
namespace {

// No note file comes near this; anything bigger is the wrong file.
constexpr std::streamoff MAX_NOTE_FILE_BYTES = 1 << 20;

bool readText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the note file";
        return false;
    }
    // The size is checked before anything is loaded; a failed seek makes tellg give -1, which the
    // same test catches.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > MAX_NOTE_FILE_BYTES) {
        error = path + ": not a note file (unreadable or larger than 1 MiB)";
        return false;
    }
    in.seekg(0);
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

} // namespace

int runSoundgen(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: tumbra-soundgen NOTES_FILE WAV_FILE\n";
        return 2;
    }
    const std::string& notesPath = args[0];
    const std::string& wavPath = args[1];
    std::string text;
    std::string error;
    Score score;
    // Short-circuiting keeps unread text from the parser and leaves error as set by the step that
    // failed.
    if (!readText(notesPath, text, error) || !parseNotes(text, notesPath, score, error)) {
        err << error << "\n";
        return 1;
    }
    if (!writeWav(wavPath, render(score), score.sampleRate, error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace soundgen
