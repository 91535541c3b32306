#pragma once
// The one-instance pattern of the game's managers: created on first use through getSingleton and kept in a
// slot of its own. destroySingleton is the destroy routine; replaceSingleton lets tests put a recording
// subclass in the slot (the slot owns whatever it holds).

template <class T>
class LazySingleton {
public:
    static T* getSingleton()
    {
        if (!slot())
            slot() = new T();
        return slot();
    }
    static T* getSingletonPtr() { return slot(); }
    static bool singletonExists() { return slot() != nullptr; }
    static void destroySingleton()
    {
        delete slot();
        slot() = nullptr;
    }
    static void replaceSingleton(T* instance)
    {
        if (slot() == instance)
            return;
        delete slot();
        slot() = instance;
    }

protected:
    LazySingleton() = default;
    ~LazySingleton() = default;

private:
    static T*& slot()
    {
        static T* instance = nullptr;
        return instance;
    }
};
