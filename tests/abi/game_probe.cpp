// A game-module-like library: exports Main and nothing else.
int GameHelper() { return 5; }
extern "C" __declspec(dllexport) int Main() { return GameHelper(); }
