#pragma once
// The rule by which a node's clashing name is renamed, written plainly over a list of sibling names,
// for the tests and the fuzz harness to hold the scene tree's own naming against.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace testing_support {

// The wanted name when free, else the first free base + n, from n = 2 or from the wanted name's own
// trailing number + 1.
inline std::string reference_node_name(const std::vector<std::string>& taken, const std::string& wanted) {
    const auto used = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
    if (!used(wanted)) return wanted;
    size_t cut = wanted.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(wanted[cut - 1]))) --cut;
    std::string base = wanted.substr(0, cut);
    long long n = cut < wanted.size() && wanted.size() - cut < 10 ? std::stoll(wanted.substr(cut)) + 1 : 2;
    if (base.empty()) base = "Node";
    while (used(base + std::to_string(n))) ++n;
    return base + std::to_string(n);
}

// The names of `parent`'s children, leaving out `except`.
inline std::vector<std::string> child_names(const engine::Node& parent, const engine::Node* except = nullptr) {
    std::vector<std::string> names;
    for (const auto& c : parent.children())
        if (c.get() != except) names.push_back(c->name());
    return names;
}

}  // namespace testing_support
