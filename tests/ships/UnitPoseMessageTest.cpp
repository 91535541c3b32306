/*
 * Checks the pose of a unit and the message that carries it. A pose is filled by its factory or
 * its setter, wrapped in a message, then either cloned through the message base class or broadcast
 * on the channel number the message itself holds.
 */
#include <gtest/gtest.h>

#include "core/ChannelReceiver.h"
#include "core/MessageDispatcher.h"
#include "ships/UnitPoseMessage.h"

namespace {

// fromVectors takes position, face and up and leaves velocity and time at 0; set replaces all five
// values.
TEST(UnitPoseTest, FromVectorsAndSetFillEveryValue)
{
    const UnitPose still;
    EXPECT_EQ(still.face, Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(still.up, Ogre::Vector3::UNIT_Y);
    UnitPose pose = UnitPose::fromVectors(Ogre::Vector3(1, 2, 3), Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(pose.position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(pose.face, Ogre::Vector3::UNIT_X);
    EXPECT_EQ(pose.up, Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(pose.velocity, 0.0f);
    EXPECT_EQ(pose.time, 0.0f);
    pose.set(Ogre::Vector3(4, 5, 6), Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X, 7.0f, 8.0f);
    EXPECT_EQ(pose.position, Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(pose.face, Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(pose.up, Ogre::Vector3::UNIT_X);
    EXPECT_EQ(pose.velocity, 7.0f);
    EXPECT_EQ(pose.time, 8.0f);
}

// The eleven pose numbers all differ, so a value that is dropped or swapped in the copy shows up.
TEST(UnitPoseMessageTest, CloneCopiesHeaderAndEveryPoseValue)
{
    UnitPose pose;
    pose.position = {1.0f, 2.0f, 3.0f};
    pose.face = {4.0f, 5.0f, 6.0f};
    pose.up = {7.0f, 8.0f, 9.0f};
    pose.velocity = 10.0f;
    pose.time = 11.0f;
    UnitPoseMessage message(pose);
    std::unique_ptr<GameMessage> copy = message.clone();
    auto* cloned = dynamic_cast<UnitPoseMessage*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->typeId, 217);
    EXPECT_EQ(cloned->firstId, -1);
    EXPECT_EQ(cloned->secondId, 3);
    EXPECT_EQ(cloned->channel, 1);
    EXPECT_EQ(cloned->pose.position, pose.position);
    EXPECT_EQ(cloned->pose.face, pose.face);
    EXPECT_EQ(cloned->pose.up, pose.up);
    EXPECT_EQ(cloned->pose.velocity, 10.0f);
    EXPECT_EQ(cloned->pose.time, 11.0f);
}

TEST(UnitPoseMessageTest, ReachesTheFirstHookOfAChannelReceiver)
{
    struct PoseReceiver : ChannelReceiver {
        int poses = 0;
        int other = 0;
        // The comparison adds 1 only for a pose message, so another type on this channel would
        // leave the count unchanged.
        void onChannel1(GameMessage& m) override { poses += m.typeId == MSG_UNIT_POSE; }
        void onChannel2(GameMessage&) override { ++other; }
    } receiver;
    // Declared after the receiver and so destroyed before it, which keeps the registered address
    // valid for the dispatcher's whole life.
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&receiver, false);
    UnitPoseMessage message;
    dispatcher.broadcast(message, message.channel);
    EXPECT_EQ(receiver.poses, 1);
    EXPECT_EQ(receiver.other, 0);
}

} // namespace
