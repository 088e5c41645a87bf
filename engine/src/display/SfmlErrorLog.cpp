#include "display/SfmlErrorLog.h"

#include <lumivex/core/LogManager.h>

#include <SFML/System/Err.hpp>

#include <mutex>
#include <streambuf>
#include <string>

namespace lx::detail {
namespace {

// Collects characters into lines and logs each whole line. SFML writes from
// the audio streaming threads too, hence the lock. The library ends some
// messages with blank lines, which are dropped.
class LogLineBuffer final : public std::streambuf {
public:
    void finish() {
        const std::lock_guard<std::mutex> lock(mutex);
        logPending();
    }

protected:
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof())) {
            return traits_type::not_eof(character);
        }
        const std::lock_guard<std::mutex> lock(mutex);
        take(traits_type::to_char_type(character));
        return character;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::lock_guard<std::mutex> lock(mutex);
        for (std::streamsize i = 0; i < count; ++i) {
            take(text[i]);
        }
        return count;
    }

private:
    void take(char character) {
        if (character == '\n') {
            logPending();
        } else {
            pending.push_back(character);
        }
    }

    void logPending() {
        if (!pending.empty()) {
            LogManager::getInstance().writeLog(2, "SFML: %s", pending.c_str());
            pending.clear();
        }
    }

    std::mutex mutex;
    std::string pending;
};

// Never destroyed: the library may still write from its own static
// destructors at exit, after everything here has gone.
LogLineBuffer& logLineBuffer() {
    static auto* const buffer = new LogLineBuffer;
    return *buffer;
}

std::streambuf* previousBuffer = nullptr;
bool routed = false;

} // namespace

void routeSfmlErrorsToLog() {
    if (routed) {
        return;
    }
    previousBuffer = sf::err().rdbuf(&logLineBuffer());
    routed = true;
}

void restoreSfmlErrors() {
    if (!routed) {
        return;
    }
    logLineBuffer().finish();
    sf::err().rdbuf(previousBuffer);
    routed = false;
}

} // namespace lx::detail
