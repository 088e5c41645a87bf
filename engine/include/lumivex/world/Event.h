#pragma once

#include <string>
#include <type_traits>

namespace lx {

inline constexpr const char* UNDEFINED_EVENT = "lx::undefined";

// Base of every event. Receivers ask an event what it is with as<>(), which
// checks the C++ class, so two games' events that share a type name can never
// be mistaken for each other; the type name stays for the log. An event lives
// only for one delivery: handlers must not keep pointers to it.
class Event {
public:
    Event() = default;
    virtual ~Event() = default;

    // This event as an E when it is one (or derives from one), null otherwise.
    template <class E>
    const E* as() const {
        static_assert(std::is_base_of_v<Event, E>, "as<E>() asks for an event class");
        return dynamic_cast<const E*>(this);
    }

    const std::string& getType() const { return type; }
    void setType(const std::string& newType) { type = newType; }

protected:
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

private:
    std::string type = UNDEFINED_EVENT;
};

} // namespace lx
