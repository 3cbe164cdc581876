#pragma once
// The title screen: the title picture with its six buttons (start, load,
// configuration, picture gallery, extras, exit), a heroine's greeting, the
// title music, and the attract movie after a minute without action. It hands
// on through GameStateRecord `mainState`: 2 to play, 0 to leave.
class Scene;
class ScriptContext;

// 1 when a game is to begin or a replay ended the title phase; 0 when the
// program is to end: the player left or quit, a sub-screen or the movie
// ended the program, or the frame pump failed (`mainState` is then 0).
int RunTitleScreen(ScriptContext& context, Scene& scene);
