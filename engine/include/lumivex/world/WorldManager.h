#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/Vector.h>

namespace lx {

class Event;
class Object;

inline constexpr int MAX_ALTITUDE = 4;

// Holds every game object: moves them with collision handling, deletes the
// ones scheduled for deletion at a safe point, and draws them layer by layer.
class WorldManager : public Manager {
public:
    static WorldManager& getInstance();

    int startUp() override;
    // Deletes every remaining object.
    void shutDown() override;

    // Called by the Object constructor and destructor. A full world
    // (MAX_OBJECTS) refuses a new object with -1 and a log line: that object
    // is never moved, drawn, sent events, scheduled or deleted by the world.
    int addObject(Object* object);
    int removeObject(Object* object);

    // The object is deleted at the end of the next update, however often it
    // is scheduled; 0. Until then it stays in the world and still receives
    // events (keys, collisions, steps, sendEvent), so a handler must not
    // expect it gone at once. -1 (and a log line) for a pointer that is not
    // in the world, such as one already deleted: it is left alone.
    int scheduleDeletion(Object* object);

    // A copy of the list of every object, safe to walk while the world changes.
    ObjectList copyObjects() const { return updates; }

    // Delivers the event to every object of a copy of the list; answers how
    // many handlers returned non-zero.
    int sendEvent(const Event* event) const;

    // The solid objects that `object` would overlap if it stood at `where`.
    ObjectList collisionsAt(const Object* object, Vector where) const;

    // Moves the object unless a blocking object is in the way, delivering
    // collision events, and an out event when it ends up outside the window.
    // 0 when moved, -1 when blocked or null.
    int moveObject(Object* object, Vector where);

    // Once per pass: move every object, then delete the scheduled ones.
    void update();
    // Draws altitudes 0 to MAX_ALTITUDE, lowest first.
    void draw() const;

private:
    WorldManager();
    void moveByVelocity(Object* object);
    void deleteScheduled();

    ObjectList updates;
    ObjectList deletions;

    friend class EngineReset;
};

} // namespace lx
