#pragma once

#include <lumivex/resources/Animation.h>
#include <lumivex/world/Box.h>
#include <lumivex/world/Solidness.h>
#include <lumivex/world/Vector.h>

#include <string>

namespace lx {

class Event;

// Base of everything in the game world. An object joins the world at the end
// of its base constructor and belongs to it from then on: create objects
// with new, never delete them, and ask for their removal with
// WorldManager::scheduleDeletion. A scheduled object still receives events
// until the end of the next world update, and is deleted then; keep no
// pointer to it past that. The world deletes what is left at shutdown,
// before the sprites are freed, so a destructor may still use its animation.
// To find an object one does not own in a later pass, keep its id and ask
// WorldManager::objectWithId: the answer is null once it is gone.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Non-zero when the event was handled.
    virtual int eventHandler(const Event* event);
    // Draws the animation centred on the position.
    virtual int draw();

    // Unique for the whole run: ids are never reused.
    int getId() const { return id; }
    const std::string& getType() const { return type; }
    void setType(const std::string& newType) { type = newType; }
    // Moves without any collision test (unlike WorldManager::moveObject).
    void setPosition(Vector newPosition) { position = newPosition; }
    Vector getPosition() const { return position; }
    void setAltitude(int newAltitude) { altitude = newAltitude; }
    int getAltitude() const { return altitude; }
    void setDirection(Vector newDirection) { direction = newDirection; }
    Vector getDirection() const { return direction; }
    void setSpeed(float newSpeed) { speed = newSpeed; }
    float getSpeed() const { return speed; }
    void setAcceleration(Vector newAcceleration) { acceleration = newAcceleration; }
    Vector getAcceleration() const { return acceleration; }
    void setSolidness(Solidness newSolidness) { solidness = newSolidness; }
    Solidness getSolidness() const { return solidness; }
    bool isSolid() const { return solidness == BLOCKING || solidness == PASSABLE; }
    void setAnimation(const Animation& newAnimation) { animation = newAnimation; }
    const Animation& getAnimation() const { return animation; }
    Animation& getAnimation() { return animation; }
    void setBox(const Box& newBox) { box = newBox; }
    const Box& getBox() const { return box; }

    // Shows the loaded sprite with this label, centred on the position, and
    // fits the box to it. -1 (object unchanged) when no sprite has the label.
    int setSprite(const std::string& label);

protected:
    // Only the world destroys objects.
    virtual ~Object();
    friend class WorldManager;

private:
    int id;
    std::string type = "Object";
    Vector position;
    int altitude = 2;
    Vector direction;
    float speed = 0.0f;
    Vector acceleration;
    Solidness solidness = BLOCKING;
    Animation animation;
    Box box;
};

} // namespace lx
