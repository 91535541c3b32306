#pragma once
// The audio managers that the application's dispatchers deliver to, published by the audio system.
// Each is null while no audio system has created it.
class MessageReceiver;

MessageReceiver* getMusicManagerReceiver();
MessageReceiver* getSoundManagerReceiver();
// The sound manager's receiver of ComplexSoundMessage.
MessageReceiver* getComplexSoundManagerReceiver();
MessageReceiver* getSpeechManagerReceiver();

// The music manager publishes its receiver while it lives (null withdraws it).
void publishMusicManagerReceiver(MessageReceiver* receiver);
// The speech manager's receiver, published by the audio system while it lives (null withdraws it).
void publishSpeechManagerReceiver(MessageReceiver* receiver);
// The sound manager publishes its two receivers while it lives (null withdraws them).
void publishSoundManagerReceivers(MessageReceiver* sound, MessageReceiver* complex);

// The program-wide emitter counter: each sound-emitting object takes its emitter number from it (1, 2, ...).
int nextEmitterNumber();
