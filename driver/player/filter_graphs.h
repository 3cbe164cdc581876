#pragma once
// The players' filter graphs. A graph that a closing player has emptied is
// kept for the next player: under Wine every filter graph made keeps one of
// its event handles open after its last release, so a graph per movie would
// grow the process's handles with every movie played.
#include <dshow.h>

// Releases a COM object held by pointer, if any, and clears the pointer.
template <class T>
void ReleaseGuarded(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

struct FilterGraph {
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
  IMediaPosition* position = nullptr;
  IBasicAudio* audio = nullptr;
};

// A kept graph, else a new one; graph is null when none can be made.
FilterGraph TakeFilterGraph();

// Takes back a stopped graph without filters and clears graph; past the few
// kept, it is released.
void ReturnFilterGraph(FilterGraph& graph);
