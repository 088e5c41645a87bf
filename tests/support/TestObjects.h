#pragma once

#include <lumivex/world/Event.h>
#include <lumivex/world/Object.h>

#include <functional>
#include <string>
#include <vector>

namespace lx::test {

// An object that remembers the type names of the events it receives and can
// run a callback on each. Tests may delete one directly when the world
// refused it.
class Recorder : public Object {
public:
    explicit Recorder(int answer = 0) : handledAnswer(answer) {}
    ~Recorder() override = default;

    int eventHandler(const Event* event) override {
        received.push_back(event->getType());
        if (onEvent) {
            onEvent(*event);
        }
        return handledAnswer;
    }

    int count(const std::string& eventType) const {
        int n = 0;
        for (const auto& name : received) {
            n += name == eventType ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> received;
    std::function<void(const Event&)> onEvent;
    int handledAnswer;
};

} // namespace lx::test
