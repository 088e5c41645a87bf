/*
 * Keeps object pointers packed in the first count slots of an array, without owning the objects.
 * Insertion appends and removal closes the gap, so each loop stops at count and ignores what lies
 * beyond. Iterators read the list they were given rather than a copy, so it must outlive them and
 * its changes show during a walk.
 */
#include <lumivex/world/ObjectList.h>

#include <lumivex/core/LogManager.h>
#include <lumivex/world/Object.h>

#include <algorithm>
#include <stdexcept>

namespace lx {

ObjectList::Iterator::Iterator(const ObjectList* walked) : list(walked) {}

ObjectList::ObjectList(const ObjectList& other) : count(other.count) {
    // Slots past count are not copied, as nothing reads them.
    std::copy_n(other.items.begin(), count, items.begin());
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
    if (this != &other) {
        count = other.count;
        std::copy_n(other.items.begin(), count, items.begin());
    }
    return *this;
}

Object* ObjectList::Iterator::currentObject() const {
    // Checked against the present count, so a list that shrank can put the iterator out of range.
    if (index < 0 || index >= list->count) {
        throw std::out_of_range("Index out of range");
    }
    return list->items[static_cast<std::size_t>(index)];
}

int ObjectList::insert(Object* object) {
    if (isFull()) {
        return -1;
    }
    // Compared by address, never by reading the listed objects: a copy of a
    // list may name objects deleted since, and ids are unique anyway.
    if (contains(object)) {
        LogManager::getInstance().writeLog(
            3, "ObjectList::insert(): Object id=%d already in list, cannot insert.", object->getId());
        return -1;
    }
    items[static_cast<std::size_t>(count)] = object;
    ++count;
    return 0;
}

int ObjectList::remove(Object* object) {
    for (int i = 0; i < count; ++i) {
        if (items[static_cast<std::size_t>(i)] == object) {
            // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves
            // C, B.
            items[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(count - 1)];
            --count;
            return 0;
        }
    }
    return -1;
}

bool ObjectList::contains(const Object* object) const {
    for (int i = 0; i < count; ++i) {
        if (items[static_cast<std::size_t>(i)] == object) {
            return true;
        }
    }
    return false;
}

} // namespace lx
