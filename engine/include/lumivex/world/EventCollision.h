#pragma once

#include <lumivex/world/Event.h>
#include <lumivex/world/Vector.h>

namespace lx {

class Object;

inline constexpr const char* COLLISION_EVENT = "lx::collision";

// Sent to the moving object and then to the object it touches. The object
// pointers do not own their objects.
class EventCollision : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = COLLISION_EVENT;

    EventCollision() { setType(COLLISION_EVENT); }
    EventCollision(Vector where, Object* mover, Object* touched)
        : position(where), object1(mover), object2(touched) {
        setType(COLLISION_EVENT);
    }

    Vector getPosition() const { return position; }
    void setPosition(Vector where) { position = where; }
    // The object that moved.
    Object* getObject1() const { return object1; }
    void setObject1(Object* mover) { object1 = mover; }
    // The object it would touch.
    Object* getObject2() const { return object2; }
    void setObject2(Object* touched) { object2 = touched; }

private:
    Vector position;
    Object* object1 = nullptr;
    Object* object2 = nullptr;
};

} // namespace lx
