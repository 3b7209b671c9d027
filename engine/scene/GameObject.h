// A named object in a scene: a Transform, a tag, an active switch and a list of components.
//
// GameObjects are made and destroyed only through their World (CreateObject, Instantiate,
// Destroy); the world owns them. Components are added with AddComponent and owned by their
// object. Active in the hierarchy means: switched on, every parent switched on, and its scene not
// unloading.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() noexcept { return transform_; }
    [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
    [[nodiscard]] World& world() const noexcept { return *world_; }
    [[nodiscard]] Scene& scene() const noexcept { return *scene_; }
    // Destroy has been called (it takes effect at the end of the frame) or is under way.
    [[nodiscard]] bool isDestroyed() const noexcept { return destroyQueued_ || destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    [[nodiscard]] T* GetComponent() const noexcept;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const noexcept;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const noexcept;

    [[nodiscard]] std::size_t componentCount() const noexcept { return components_.size(); }
    [[nodiscard]] Component& GetComponentAt(std::size_t index) const { return *components_[index]; }

    // "name (Type)" for logs, where Type is the class of the first component, or GameObject.
    [[nodiscard]] std::string ToString() const;

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;

    static GameObject*& ConstructingOwner() noexcept;
    void Adopt(std::unique_ptr<Component> component);

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    bool buildQueued_ = false;  // in the world's build queue, its walk still to come
    std::size_t slot_ = 0;      // index in the world's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;

    friend class Component;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component class");
    GameObject*& constructing = ConstructingOwner();
    GameObject* outer = constructing;
    constructing = this;  // lets the component's constructor reach its object
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    constructing = outer;
    T& ref = *component;
    Adopt(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const noexcept {
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const noexcept {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const Transform* child : transform_.children()) {
        child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const noexcept {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
