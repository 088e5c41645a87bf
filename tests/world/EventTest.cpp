/*
 * Checks that an event's `as` goes by the C++ class and not by the type name, and that newly made
 * events carry the TYPE of their class. Two local classes supply the hard cases: one shares its
 * type name with EventScore, the other derives from the keyboard event and adds nothing.
 */
#include "rules/GameEvents.h"

#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/EventOut.h>
#include <lumivex/world/EventStep.h>

#include <gtest/gtest.h>

namespace {

// Two games that both call an event "score": only the C++ class decides.
class OtherGameScore : public lx::Event {
public:
    static constexpr const char* TYPE = SCORE_EVENT;
    OtherGameScore() { setType(TYPE); }
};

class SpecialKey : public lx::EventKeyboard {};

TEST(EventAs, AnswersTheEventOnlyAsItsOwnClass) {
    const lx::EventKeyboard key(lx::ESCAPE, lx::KEY_PRESSED);
    const lx::EventStep step(7);
    const EventScore score(100, 1);
    const OtherGameScore otherScore;

    // Fatal, unlike the checks around it, because the next line dereferences the same pointer.
    ASSERT_NE(key.as<lx::EventKeyboard>(), nullptr);
    EXPECT_EQ(key.as<lx::EventKeyboard>()->getKey(), lx::ESCAPE);
    EXPECT_EQ(key.as<lx::EventStep>(), nullptr);
    EXPECT_EQ(key.as<lx::EventMouse>(), nullptr);
    ASSERT_NE(step.as<lx::EventStep>(), nullptr);
    EXPECT_EQ(step.as<lx::EventStep>()->getStepCount(), 7);
    EXPECT_EQ(step.as<lx::EventOut>(), nullptr);
    EXPECT_EQ(step.as<lx::EventCollision>(), nullptr);

    // Same type name, different classes: never mistaken for each other.
    EXPECT_EQ(score.getType(), otherScore.getType());
    // Each score event is asked for both classes, so a match by name alone would fail in either
    // direction.
    EXPECT_NE(score.as<EventScore>(), nullptr);
    EXPECT_EQ(score.as<OtherGameScore>(), nullptr);
    EXPECT_EQ(otherScore.as<EventScore>(), nullptr);
    EXPECT_NE(otherScore.as<OtherGameScore>(), nullptr);
}

TEST(EventAs, AnswersADerivedEventAsItsBase) {
    const SpecialKey special;
    // Through this reference the static type is plain Event, so the answers must come from the
    // object's real class.
    const lx::Event& asBase = special;
    EXPECT_NE(asBase.as<lx::EventKeyboard>(), nullptr);
    EXPECT_NE(asBase.as<SpecialKey>(), nullptr);
    // The reverse doesn't hold: a base object is no SpecialKey.
    EXPECT_EQ(lx::EventKeyboard().as<SpecialKey>(), nullptr);
}

TEST(EventAs, EachEventClassNamesItsOwnType) {
    EXPECT_EQ(lx::EventStep().getType(), lx::EventStep::TYPE);
    EXPECT_EQ(lx::EventKeyboard().getType(), lx::EventKeyboard::TYPE);
    EXPECT_EQ(lx::EventMouse().getType(), lx::EventMouse::TYPE);
    EXPECT_EQ(lx::EventOut().getType(), lx::EventOut::TYPE);
    EXPECT_EQ(lx::EventCollision().getType(), lx::EventCollision::TYPE);
    EXPECT_EQ(EventLevel(3).getType(), EventLevel::TYPE);
    EXPECT_EQ(EventEnd().getType(), EventEnd::TYPE);
}

} // namespace
