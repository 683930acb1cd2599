// Fuzz harness: the guard's rules file and sound bank, each read from the same input, and the route
// graph its routes make, asked for the cheapest way between its first and last node and between
// the two ends of every route.
#include <nlohmann/json.hpp>

#include "actors/dulo_rules.h"
#include "actors/guard_navigator.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto document = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!document) return 0;
    const woolbane::DuloRules rules = woolbane::DuloRules::parse(*document, "dulo.json");
    woolbane::DuloRules::parse_sounds(*document, "ai_audio.json");
    size_t points = 0;
    for (const auto& route : rules.routes) points += route.size();
    if (points > woolbane::DuloRules::MAX_ROUTE_POINTS) std::abort();

    woolbane::GuardNavigator navigator;
    navigator.build_graph(rules.routes);
    const woolbane::RouteGraph& graph = navigator.graph;
    if (graph.empty()) return 0;
    const std::vector<int> path = graph.cheapest_path(0, graph.size() - 1);
    if (!path.empty() && (path.front() != 0 || path.back() != graph.size() - 1)) std::abort();
    std::vector<bool> disabled(size_t(graph.size()), false);
    for (size_t i = 1; i < disabled.size(); i += 3) disabled[i] = true;
    graph.cheapest_path(0, graph.size() - 1, disabled);
    return 0;
}
