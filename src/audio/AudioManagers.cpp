#include "audio/AudioManagers.h"

MessageReceiver* getMusicManagerReceiver() { return nullptr; }
MessageReceiver* getSoundManagerReceiver() { return nullptr; }
MessageReceiver* getSpeechManagerReceiver() { return nullptr; }
