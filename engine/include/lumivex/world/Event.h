#pragma once

#include <string>

namespace lx {

inline constexpr const char* UNDEFINED_EVENT = "lx::undefined";

// Base of every event. Receivers recognise an event by its type name and then
// treat it as the matching derived class. An event lives only for one
// delivery: handlers must not keep pointers to it.
class Event {
public:
    Event() = default;
    virtual ~Event() = default;

    const std::string& getType() const { return type; }
    void setType(const std::string& newType) { type = newType; }

protected:
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

private:
    std::string type = UNDEFINED_EVENT;
};

} // namespace lx
