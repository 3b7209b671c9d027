// Readable class names at run time, namespace-qualified with dots ("ZelvoGames.Splatter.Splatter"),
// as pools key their objects and log lines name classes.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The dotted, namespace-qualified name of a type, e.g. "ZelvoGames.Popup.PopupBase".
[[nodiscard]] const std::string& QualifiedTypeName(const std::type_info& type);

// The last part of the qualified name, e.g. "PopupBase".
[[nodiscard]] std::string_view ShortTypeName(const std::type_info& type);

template <class T>
[[nodiscard]] const std::string& QualifiedTypeName() {
    static const std::string& name = QualifiedTypeName(typeid(T));
    return name;
}

template <class T>
[[nodiscard]] std::string_view ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
