#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/Vector.h>

#include <string>
#include <unordered_map>
#include <vector>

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
    // Deletes every remaining object, each once, and then any object their
    // destructors create. Nothing to do for a world already shut down and
    // empty.
    void shutDown() override;

    // Called by the Object constructor and destructor. A full world
    // (MAX_OBJECTS) refuses a new object with -1 and a log line: that object
    // is never moved, drawn, sent events or scheduled, and the engine deletes
    // it at the end of the pass it was made in.
    int addObject(Object* object);
    int removeObject(Object* object);

    // The live object with this id, or null once it is deleted (or was
    // refused by a full world). Ids are never reused, so an id kept across
    // passes can never find another object.
    Object* objectWithId(int id) const;

    // The object is deleted at the end of the next update, however often it
    // is scheduled; 0. Until then it stays in the world and still receives
    // events (keys, collisions, steps, sendEvent), so a handler must not
    // expect it gone at once. A destructor may schedule other objects: they
    // go in the same update. -1 (and a log line) for a pointer that is not
    // in the world: it is never read. For objects one owns: a pointer to a
    // deleted object whose address a new object now has names the new one,
    // so keep the id of an object that may be gone and use the id form.
    int scheduleDeletion(Object* object);
    // As above for the object with this id; -1 (and a log line) when no live
    // object has it.
    int scheduleDeletion(int id);

    // A copy of the list of every object, safe to walk while the world changes.
    ObjectList copyObjects() const { return updates; }
    // The first object in the list whose type name is `typeName`, or null; a
    // walk without a copy, for objects of which a game keeps one.
    Object* firstOfType(const std::string& typeName) const;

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
    friend class GameManager;

    WorldManager();
    void moveByVelocity(Object* object);
    void deleteScheduled();
    // The objects a full world refused in this pass; the game manager calls
    // it once the pass is over.
    void deleteRefused();
    // Every object, scheduled or not, and whatever their destructors make.
    void deleteEverything(bool logged);

    ObjectList updates;
    // Scheduled and still alive, in the order scheduled.
    std::vector<Object*> deletions;
    // Refused by a full world, alive until the end of the pass.
    std::vector<Object*> refused;
    std::unordered_map<int, Object*> byId;
};

} // namespace lx
