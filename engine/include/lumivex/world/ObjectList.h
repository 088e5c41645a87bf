#pragma once

#include <array>

namespace lx {

class Object;

inline constexpr int MAX_OBJECTS = 1000;

// A fixed-capacity list of object pointers that does not own its objects.
// Copies take no heap work, so a copy can be walked while the world's own
// lists change; making a list and copying one cost what it holds, not its
// capacity (the world makes one for every object it moves, every pass).
class ObjectList {
public:
    class Iterator {
    public:
        explicit Iterator(const ObjectList* list);
        void first() { index = 0; }
        void next() { ++index; }
        bool isDone() const { return index >= list->count; }
        // Throws std::out_of_range("Index out of range") past either end.
        Object* currentObject() const;

    private:
        const ObjectList* list;
        int index = 0;
    };

    ObjectList() = default;
    ObjectList(const ObjectList& other);
    ObjectList& operator=(const ObjectList& other);
    ~ObjectList() = default;

    // 0 on success; -1 when full (silently) or when the object is already
    // listed. Listed objects are only compared by address, never read, so a
    // list may outlive some of its objects.
    int insert(Object* object);
    // Moves the last item into the freed slot; -1 when not listed.
    int remove(Object* object);
    void clear() { count = 0; }
    int getCount() const { return count; }
    bool isEmpty() const { return count == 0; }
    bool isFull() const { return count >= MAX_OBJECTS; }
    bool contains(const Object* object) const;

    // The item at `index`, for walks that already know 0 <= index < count.
    Object* at(int index) const { return items[static_cast<std::size_t>(index)]; }

private:
    // Only the first `count` are ever read or copied.
    std::array<Object*, MAX_OBJECTS> items;
    int count = 0;
};

} // namespace lx
