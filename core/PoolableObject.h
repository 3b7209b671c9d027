// The base of every pooled object: set-up when handed out, clean-up when returned, a one-shot
// callback on return, and a guard against being switched off behind the pool's back.
#pragma once

#include <string>

#include "core/ZGBehaviour.h"
#include "engine/util/InplaceFunction.h"

namespace ZelvoGames {

class ObjectPooler;

class PoolableObject : public ZGBehaviour {
public:
    [[nodiscard]] const std::string& Key() const noexcept { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }

    // Handed out and not yet returned.
    bool isActive = false;
    // Invoked once when the object is returned, then cleared. Owners set it after getting one.
    engine::InplaceFunction<void(PoolableObject&)> OnDeactivate;

    // The pooler's side: switch on, Init, mark handed out.
    void Activate();
    // The owner's side: hand the object back to its pool.
    void Deactivate();

    virtual void Init() = 0;
    virtual void CleanUp() = 0;

protected:
    // Subclasses that override OnDisable must call this one.
    void OnDisable() override;

private:
    friend class ObjectPooler;
    std::string key_;
    engine::Ref<ObjectPooler> pooler_;
};

}  // namespace ZelvoGames
