#pragma once
// node_cast<T>(node): dynamic_cast<T*>(node), answered once for each class of node and looked up
// after that. For the probes that run every step (is the watched node a wolf, a 3D node, an
// interactable?): the same few classes are asked about over and over, and a dynamic_cast across a
// class with several bases costs hundreds of instructions each time. Within one class, the part a
// cast lands on lies at a fixed offset from its Node part, or there is none. Each thread keeps its
// own answers (scenes are built on a loader thread).
#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/node.h"

namespace engine {

namespace node_cast_detail {
inline constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();

template <typename T>
std::ptrdiff_t offset_of(Node& node) {
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(node);
    if (auto it = offsets.find(type); it != offsets.end()) return it->second;
    T* cast = dynamic_cast<T*>(&node);
    const std::ptrdiff_t offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(&node) : NONE;
    offsets.emplace(type, offset);
    return offset;
}
}  // namespace node_cast_detail

template <typename T>
T* node_cast(Node* node) {
    if (!node) return nullptr;
    const std::ptrdiff_t offset = node_cast_detail::offset_of<T>(*node);
    if (offset == node_cast_detail::NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(node) + offset);
}

template <typename T>
const T* node_cast(const Node* node) {
    return node_cast<T>(const_cast<Node*>(node));
}

}  // namespace engine
