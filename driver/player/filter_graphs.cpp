/*
 * Hands out filter graphs with their control interfaces and keeps up to four returned ones in a
 * mutex-guarded list. TakeFilterGraph prefers the list and otherwise creates a graph through COM;
 * ReturnFilterGraph stores the set or releases it.
 */
#include "driver/player/filter_graphs.h"

#include <mutex>
#include <vector>

namespace {

// More players than this seldom live at once.
constexpr size_t kKeptGraphs = 4;

std::mutex keptLock;
std::vector<FilterGraph> kept;

void Release(FilterGraph& graph) {
  ReleaseGuarded(graph.audio);
  ReleaseGuarded(graph.position);
  ReleaseGuarded(graph.events);
  ReleaseGuarded(graph.control);
  ReleaseGuarded(graph.graph);
}

}  // namespace

FilterGraph TakeFilterGraph() {
  {
    std::lock_guard<std::mutex> hold(keptLock);
    if (!kept.empty()) {
      const FilterGraph graph = kept.back();
      kept.pop_back();
      return graph;
    }
  }
  FilterGraph made;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&made.graph)))) {
    made.graph = nullptr;
    return made;
  }
  // A failed query leaves its pointer null, so users of the set test each interface before calling
  // it.
  made.graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&made.control));
  made.graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&made.events));
  made.graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&made.position));
  made.graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&made.audio));
  return made;
}

void ReturnFilterGraph(FilterGraph& graph) {
  if (!graph.graph) return;
  {
    std::lock_guard<std::mutex> hold(keptLock);
    if (kept.size() < kKeptGraphs) {
      kept.push_back(graph);
      // The list now owns the references; clearing the caller's copy prevents a second release.
      graph = FilterGraph{};
      return;
    }
  }
  Release(graph);
}
