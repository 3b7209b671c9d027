// Pools of the objects the game spawns often: filled from a designer list when the pooler starts,
// handed out by class (and optionally key), grown on demand where allowed, taken back.
//
// A pool's class name is the dotted, namespace-qualified name of the pooled class
// ("ZelvoGames.Splatter.Splatter"). Pooled objects are children of the pooler while free; the
// pooler owns them and nobody destroys them. Once the pools are warm a request allocates nothing
// unless a pool grows.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/PoolableObject.h"
#include "core/ReorderableList.h"
#include "engine/scene/Prefab.h"

namespace ZelvoGames {

struct ObjectPoolItem {
    engine::Prefab ObjectToPool;  // made with Prefab::Of<PooledClass>
    int AmountToPool = 0;
    std::string Key;
    bool ShouldExpand = false;

    // The template's text form, then "Key: " and the key.
    [[nodiscard]] std::string ToString() const;
};

class ObjectPooler : public MonoSingleton<ObjectPooler> {
public:
    ReorderableList<ObjectPoolItem> ItemsToPool;
    std::map<std::string, std::vector<engine::Ref<PoolableObject>>, std::less<>> PoolDictionary;
    std::vector<engine::Ref<PoolableObject>> PooledObjects;

    // A free object of the class (with that key, unless the key is empty), switched on and set
    // up; none when the pool is empty and may not grow, or no pool has that class.
    PoolableObject* GetPooledObject(std::string_view typeName, std::string_view key);

    // The form callers use: the T of a pooled object. Logs an error and returns none when there
    // is none.
    template <class T>
    T* GetPooledObject(std::string_view key = {});

    // Hands every pooled object back and re-parents it under the pooler.
    static void CallAllPooledObjects(bool worldPosStays);

protected:
    void Awake() override {}  // found on first access
    void Start() override { CreatePools(); }

private:
    void CreatePools();
    PoolableObject* Spawn(const ObjectPoolItem& item);
    [[nodiscard]] static std::string_view ClassNameOf(const ObjectPoolItem& item);

    bool poolsCreated_ = false;
};

// Placed in the game scene: when it is created, every pooled object left out by the previous
// play is handed back.
class ObjectPoolerCleaner : public engine::Behaviour {
protected:
    void Awake() override { ObjectPooler::CallAllPooledObjects(true); }
};

template <class T>
T* ObjectPooler::GetPooledObject(std::string_view key) {
    const std::string& typeName = engine::QualifiedTypeName<T>();
    PoolableObject* pooled = GetPooledObject(typeName, key);
    T* component = pooled != nullptr ? pooled->gameObject().GetComponent<T>() : nullptr;
    if (component == nullptr) {
        engine::Debug::LogError("Component: " + typeName + " does not exist in PooledObject.");
        if (pooled != nullptr) pooled->Deactivate();
    }
    return component;
}

}  // namespace ZelvoGames
