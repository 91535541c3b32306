#pragma once
// The tutorial's highlight of one GUI element. One instance, created on first use and destroyed with the
// other managers when the application goes; it highlights nothing yet.
#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class TutorialHighlight : public SingletonBase, public LazySingleton<TutorialHighlight> {
public:
    virtual ~TutorialHighlight() = default;
};
