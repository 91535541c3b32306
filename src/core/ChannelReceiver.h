#pragma once
// A receiver that splits what it gets by channel into two hooks (channel 1 and channel 2); other channels
// reach neither. It never consumes a message. Embedded by the star-system scene for the unit poses.
#include "core/MessageReceiver.h"

class ChannelReceiver : public MessageReceiver {
public:
    ChannelReceiver();
    ~ChannelReceiver() override;

    bool handleMessage(GameMessage& message) override;

    virtual void onChannel1(GameMessage& message);
    virtual void onChannel2(GameMessage& message);
};
