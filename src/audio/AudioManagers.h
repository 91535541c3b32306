#pragma once
// The audio managers that the application's dispatchers deliver to, published by the audio system.
// Each is null while no audio system has created it.
class MessageReceiver;

MessageReceiver* getMusicManagerReceiver();
MessageReceiver* getSoundManagerReceiver();
MessageReceiver* getSpeechManagerReceiver();
