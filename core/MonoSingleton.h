// One reachable instance per manager class.
//
// Two ways to become the instance:
// - Registering at creation: the base Awake below. The first instance registers, survives scene
//   loads and runs Init; any later one logs an error and removes its own component.
// - Found on first access: the class declares its own Awake, which replaces the base one. Then
//   the first Instance read finds a live object of the class and runs Init on it.
// Instance never creates an object; it returns none when there is none.
//
// Objects of a scene that has begun unloading do not count: a manager found on first access in
// the new scene is never confused with the old scene's manager that is about to go.
//
// Subclasses that override OnDestroy or OnApplicationQuit must call the base version.
#pragma once

#include <string>

#include "core/ZGBehaviour.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/util/TypeName.h"

namespace ZelvoGames {

template <class T>
class MonoSingleton : public ZGBehaviour {
public:
    [[nodiscard]] static T* Instance();

protected:
    // The subclass's one-time set-up; the base calls it, never a caller.
    virtual void Init() {}

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { m_Instance.Reset(); }

    static inline engine::Ref<T> m_Instance;
    static inline bool _isInitialized = false;

private:
    // The registered instance, unless it is gone or its scene is unloading.
    static T* Registered() noexcept;
};

template <class T>
T* MonoSingleton<T>::Registered() noexcept {
    T* current = m_Instance.Get();
    if (current != nullptr && !engine::World::IsLive(current->gameObject())) {
        // Its scene is unloading: let the next look-up find (and set up) the new one.
        m_Instance.Reset();
        _isInitialized = false;
        return nullptr;
    }
    return current;
}

template <class T>
T* MonoSingleton<T>::Instance() {
    T* instance = Registered();
    if (instance == nullptr) {
        engine::World* world = engine::World::Current();
        instance = world != nullptr ? world->FindObjectOfType<T>() : nullptr;
        m_Instance = instance;
    }
    if (instance == nullptr) return nullptr;
    if (!_isInitialized) {
        _isInitialized = true;
        static_cast<MonoSingleton&>(*instance).Init();
    }
    return instance;
}

template <class T>
void MonoSingleton<T>::Awake() {
    T* registered = Registered();
    if (registered == nullptr) {
        m_Instance = static_cast<T*>(this);
    } else if (registered != this) {
        engine::Debug::LogError("Another instance of " + std::string(engine::ShortTypeName<T>()) +
                                " is already exist! Destroying self...");
        world().DestroyImmediate(*this);
        return;
    }
    // Kept across loads even when an earlier reader's Instance already found it and ran Init.
    world().DontDestroyOnLoad(gameObject());
    if (_isInitialized) return;
    _isInitialized = true;
    Init();
}

template <class T>
void MonoSingleton<T>::OnDestroy() {
    // A duplicate going away must not make the survivor run Init a second time.
    // (After the quit hook forgot the instance, whoever goes clears the flag.)
    if (!m_Instance || m_Instance.Get() == static_cast<T*>(this)) _isInitialized = false;
}

}  // namespace ZelvoGames
