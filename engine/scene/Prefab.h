// Prefabs: named builder functions that make a fresh object tree on every call.
//
// The builder receives a new root object (named after the prefab, under the given parent) and
// adds components and children to it. Instantiate runs it inside a build scope, so Awake runs
// only once the whole tree exists with its fields set. A prefab made with Prefab::Of<T> promises
// a T on its root; pools key their objects by that class.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/scene/World.h"

namespace engine {

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    const std::type_info* rootType = nullptr;

    template <class T>
    [[nodiscard]] static Prefab Of(std::string name, std::function<void(GameObject&)> build) {
        return Prefab{std::move(name), std::move(build), &typeid(T)};
    }

    [[nodiscard]] explicit operator bool() const noexcept { return static_cast<bool>(build); }
};

inline GameObject& Instantiate(World& world, const Prefab& prefab, Transform* parent = nullptr) {
    World::BuildScope scope(world);
    GameObject& root = world.CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(root);
    return root;
}

}  // namespace engine
