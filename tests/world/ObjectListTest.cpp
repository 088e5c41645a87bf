/*
 * Exercises ObjectList, its iterator and the starting values of the event classes. The list tests
 * make Recorder objects with new, which join the world as they are constructed, and put them into
 * a local ObjectList that merely refers to them. idsOf() turns a list into its ids in order, so
 * one comparison checks both membership and position. The fixture has to give each test a fresh
 * world, since the first test expects ids to start at 0.
 */
#include "support/EngineTest.h"
#include "support/LogLevelOverride.h"
#include "support/TestObjects.h"

#include <lumivex/world/Event.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/EventOut.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/WorldManager.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace lx::test {
namespace {

// Objects live on the free store and only the world deletes them; they are
// never copied. The compiler holds both rules.
static_assert(!std::is_destructible_v<Object>);
static_assert(!std::is_copy_constructible_v<Object>);

class ObjectListTest : public EngineTest {};

// Walks the list with its own iterator, so these tests cover first-to-last traversal too. An empty
// list gives an empty vector.
std::vector<int> idsOf(const ObjectList& list) {
    std::vector<int> ids;
    for (ObjectList::Iterator it(&list); !it.isDone(); it.next()) {
        ids.push_back(it.currentObject()->getId());
    }
    return ids;
}

TEST_F(ObjectListTest, IdsCountUpFromZeroAndObjectsJoinTheWorld) {
    auto* a = new Recorder;
    auto* b = new Recorder;
    auto* c = new Recorder;
    EXPECT_EQ(a->getId(), 0);
    EXPECT_EQ(b->getId(), 1);
    EXPECT_EQ(c->getId(), 2);
    EXPECT_EQ(idsOf(WorldManager::getInstance().copyObjects()), (std::vector<int>{0, 1, 2}));
    // The defaults of a new object: it blocks others, is one cell wide and sits at altitude 2 of
    // the drawn range 0 to 4.
    EXPECT_EQ(a->getType(), "Object");
    EXPECT_EQ(a->getAltitude(), 2);
    EXPECT_EQ(a->getSolidness(), BLOCKING);
    EXPECT_EQ(a->getBox().horizontal, 1.0f);
}

// The refusal returns -1 at either log level, and the level decides just whether it is logged. The
// second insert leaves no line and the third leaves one, so the final count of 1 covers both.
TEST_F(ObjectListTest, InsertingTwiceKeepsOneEntryAndLogsOnceAtLevelThree) {
    startLog();
    auto* a = new Recorder;
    ObjectList list;
    EXPECT_EQ(list.insert(a), 0);
    EXPECT_EQ(list.insert(a), -1);
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_FALSE(logContains("already in list")) << "level 3 is dropped by default";

    const LogLevelOverride tracing(3);
    EXPECT_EQ(list.insert(a), -1);
    EXPECT_EQ(list.getCount(), 1);
    const std::string line =
        "ObjectList::insert(): Object id=" + std::to_string(a->getId()) + " already in list, cannot insert.";
    EXPECT_EQ(logLinesWith(line).size(), 1u);
}

// Removal does not keep insertion order. From a, b, c, taking out a puts c into slot 0 and gives
// c, b. The second removal finds nothing and returns -1.
TEST_F(ObjectListTest, RemovingMovesTheLastItemIntoTheGap) {
    auto* a = new Recorder;
    auto* b = new Recorder;
    auto* c = new Recorder;
    ObjectList list;
    list.insert(a);
    list.insert(b);
    list.insert(c);
    EXPECT_EQ(list.remove(a), 0);
    EXPECT_EQ(idsOf(list), (std::vector<int>{c->getId(), b->getId()}));
    EXPECT_EQ(list.remove(a), -1);
}

TEST_F(ObjectListTest, TheThousandAndFirstInsertFailsSilently) {
    startLog();
    std::vector<Recorder*> objects;
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        objects.push_back(new Recorder);
    }
    ObjectList list;
    for (Recorder* object : objects) {
        ASSERT_EQ(list.insert(object), 0);
    }
    // It can stand on the stack because the full world does not own it and so will not delete it.
    Recorder outsider; // refused by the full world; its id is new to the list
    // Comparing the number of lines catches a message of any wording.
    const auto linesBefore = logLines().size();
    EXPECT_EQ(list.insert(&outsider), -1);
    EXPECT_TRUE(list.isFull());
    EXPECT_FALSE(list.contains(&outsider));
    EXPECT_EQ(logLines().size(), linesBefore);
}

TEST_F(ObjectListTest, ACopyHoldsTheSameObjectsAndIsIndependentOfTheOriginal) {
    ObjectList list;
    auto* first = new Recorder;
    auto* second = new Recorder;
    list.insert(first);
    list.insert(second);
    const ObjectList copy = list;
    // Assigned over a list that held more, and over itself.
    ObjectList assigned;
    // Starts with the reverse order and a third entry, so the assignment has to replace both order
    // and count. A leftover entry would show as a count of 3.
    assigned.insert(second);
    assigned.insert(first);
    assigned.insert(new Recorder);
    assigned = copy;
    // An alias of assigned, which makes the next line a self-assignment.
    const ObjectList& same = assigned;
    assigned = same;
    // Emptied after the copies were made: a copy sharing storage with the original would now be
    // empty as well.
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    for (const ObjectList* held : {&copy, &same}) {
        ASSERT_EQ(held->getCount(), 2);
        EXPECT_EQ(held->at(0), first);
        EXPECT_EQ(held->at(1), second);
    }
}

TEST_F(ObjectListTest, IteratorPastTheEndThrowsIndexOutOfRange) {
    ObjectList list;
    list.insert(new Recorder);
    ObjectList::Iterator it(&list);
    // With one entry, a single step moves the iterator from index 0 to 1, which is already past
    // the end.
    it.next();
    ASSERT_TRUE(it.isDone());
    try {
        it.currentObject();
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range");
    }
    // Rewinding makes a finished iterator usable again.
    it.first();
    EXPECT_FALSE(it.isDone());
}

// Needs no engine fixture, as events can be built without a world. The type names are written out
// as text, so a changed constant fails here.
TEST(EventTest, TypeNames) {
    EXPECT_EQ(Event().getType(), "lx::undefined");
    EXPECT_EQ(EventStep(4).getType(), "lx::step");
    EXPECT_EQ(EventStep(4).getStepCount(), 4);
    EXPECT_EQ(EventKeyboard().getType(), "lx::keyboard");
    EXPECT_EQ(EventMouse().getType(), "lx::mouse");
    EXPECT_EQ(EventCollision().getType(), "lx::collision");
    EXPECT_EQ(EventOut().getType(), "lx::out");
    EXPECT_EQ(EventMouse().getMousePosition(), Vector(0, 0));
    EXPECT_EQ(EventCollision().getObject1(), nullptr);
}

} // namespace
} // namespace lx::test
