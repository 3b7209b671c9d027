/*
 * Creates, lends and takes back reusable objects. CreatePools makes the listed number of
 * switched-off copies through Spawn, which files each copy under its class in PoolDictionary and
 * in the flat PooledObjects list. GetPooledObject picks a free copy, or spawns one where the item
 * allows it, and switches it on with Activate. Deactivate is the way back: it runs the callback
 * and the clean-up, returns the object to its pooler and switches it off, which makes it available
 * again.
 */
#include "core/ObjectPooler.h"

#include "engine/util/TypeName.h"

namespace ZelvoGames {
namespace {

// Strips white space at both ends, so "  red " becomes "red"; text of nothing but white space
// gives an empty view. The result points into the caller's characters and is valid only as long as
// they are.
std::string_view Trim(std::string_view text) noexcept {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

// PoolableObject.

void PoolableObject::Activate() {
    gameObject().SetActive(true);
    Init();
    isActive = true;
}

void PoolableObject::Deactivate() {
    // Cleared before the object is switched off below, so that OnDisable does not report this
    // proper return as misuse.
    isActive = false;
    // Taken out first: the callback may hand this object out again and set a new one.
    engine::InplaceFunction<void(PoolableObject&)> callback = std::move(OnDeactivate);
    if (callback) callback(*this);
    CleanUp();
    if (ObjectPooler* pooler = pooler_.Get()) transform().SetParent(&pooler->transform());
    gameObject().SetActive(false);
    OnDeactivate = nullptr;
}

void PoolableObject::OnDisable() {
    const engine::GameObject& object = gameObject();
    // Unloading and destruction switch objects off too; only a direct switch-off is misuse.
    if (isActive && !object.activeInHierarchy() && engine::World::IsLive(object)) {
        engine::Debug::LogError("DONT CALL SETACTIVE ON POOLABLE OBJECTS!!!");
    }
}

// ObjectPoolItem.

std::string ObjectPoolItem::ToString() const {
    if (!ObjectToPool) return engine::QualifiedTypeName<ObjectPoolItem>();
    std::string text = ObjectToPool.name;
    if (ObjectToPool.rootType != nullptr) {
        text += " (" + std::string(engine::ShortTypeName(*ObjectToPool.rootType)) + ")";
    }
    return text + "Key: " + Key;
}

// ObjectPooler.

std::string_view ObjectPooler::ClassNameOf(const ObjectPoolItem& item) {
    if (item.ObjectToPool.rootType == nullptr) return {};
    return engine::QualifiedTypeName(*item.ObjectToPool.rootType);
}

void ObjectPooler::CreatePools() {
    // Start and GetPooledObject both come here; the first call fills the pools, and a second fill
    // would drop pools that already hold copies.
    if (poolsCreated_) return;
    poolsCreated_ = true;
    PoolDictionary.clear();
    for (const ObjectPoolItem& item : ItemsToPool) {
        const std::string_view className = ClassNameOf(item);
        if (className.empty()) {
            engine::Debug::LogError("Pool item '" + item.ToString() +
                                    "' has no pooled class; make its template with "
                                    "Prefab::Of<PooledClass>.");
            continue;
        }
        // Items of one class share a pool, since an existing entry is kept. An item with
        // AmountToPool 0 still gets an empty pool, without which GetPooledObject would give up
        // before trying to grow it.
        PoolDictionary.try_emplace(std::string(className));
        for (int i = 0; i < item.AmountToPool; ++i)
            Spawn(item);
    }
}

PoolableObject* ObjectPooler::Spawn(const ObjectPoolItem& item) {
    const std::string_view className = ClassNameOf(item);
    if (className.empty() || !item.ObjectToPool) return nullptr;
    engine::GameObject& copy = engine::Instantiate(world(), item.ObjectToPool, &transform());
    // A switched-off copy counts as free in GetPooledObject.
    copy.SetActive(false);
    auto* pooled = copy.GetComponent<PoolableObject>();
    if (pooled == nullptr) {
        engine::Debug::LogError("Pool item '" + item.ToString() +
                                "' makes no PoolableObject on its root; the copy is removed.");
        world().DestroyImmediate(copy);
        return nullptr;
    }
    pooled->key_ = std::string(Trim(item.Key));
    pooled->pooler_ = this;
    auto pool = PoolDictionary.find(className);
    if (pool == PoolDictionary.end())
        pool = PoolDictionary.try_emplace(std::string(className)).first;
    pool->second.emplace_back(*pooled);
    PooledObjects.emplace_back(*pooled);
    return pooled;
}

PoolableObject* ObjectPooler::GetPooledObject(std::string_view typeName, std::string_view key) {
    // A request before the pooler's first frame still finds its pools.
    CreatePools();
    key = Trim(key);
    auto pool = PoolDictionary.find(typeName);
    if (pool == PoolDictionary.end()) return nullptr;

    PoolableObject* result = nullptr;
    for (const engine::Ref<PoolableObject>& ref : pool->second) {
        PoolableObject* candidate = ref.Get();
        if (candidate == nullptr || candidate->gameObject().activeInHierarchy()) continue;
        if (!key.empty() && candidate->Key() != key) continue;
        result = candidate;
        break;
    }
    // Growing waits until the loop above has ended, as Spawn appends to the vector it walks. The
    // first matching item alone decides: if its ShouldExpand is false, later ones are not tried.
    if (result == nullptr) {
        for (const ObjectPoolItem& item : ItemsToPool) {
            if (ClassNameOf(item) != typeName) continue;
            if (!key.empty() && item.Key != key) continue;
            if (item.ShouldExpand) result = Spawn(item);
            break;
        }
    }
    if (result != nullptr) result->Activate();
    return result;
}

void ObjectPooler::CallAllPooledObjects(bool worldPosStays) {
    ObjectPooler* pooler = Instance();
    if (pooler == nullptr) return;
    // By index: a return callback may make a pool grow.
    for (std::size_t i = 0; i < pooler->PooledObjects.size(); ++i) {
        PoolableObject* pooled = pooler->PooledObjects[i].Get();
        if (pooled == nullptr) continue;
        // Tests the object's own switch, so one lent out under a switched-off parent is handed
        // back too.
        if (pooled->gameObject().activeSelf()) pooled->Deactivate();
        pooled->transform().SetParent(&pooler->transform(), worldPosStays);
    }
}

}  // namespace ZelvoGames
