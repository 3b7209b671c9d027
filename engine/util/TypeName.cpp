/*
 * Demangles a type's name, turns the outer "::" into dots and keeps the result in a map, whose
 * entries do not move, so the returned references and views stay valid.
 */
#include "engine/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

const std::string& QualifiedTypeName(const std::type_info& type) {
    // Names are made once per type and live for the whole program.
    static std::map<std::type_index, std::string> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;

    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw name from type_info is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments keep their own "::" so that only the outer name is dotted.
    std::string dotted;
    dotted.reserve(name.size());
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
            continue;
        }
        dotted.push_back(c);
    }
    return cache.emplace(type, std::move(dotted)).first->second;
}

std::string_view ShortTypeName(const std::type_info& type) {
    std::string_view name = QualifiedTypeName(type);
    // Dots are looked for only before the first angle bracket, so a template's arguments stay
    // whole: A.B<C::D> gives B<C::D>.
    const std::size_t angle = name.find('<');
    const std::size_t dot = name.substr(0, angle).rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace engine
