#pragma once
// Full-screen movies over the whole game screen: game command 29 plays the
// opening in the middle of the scenario and leaves the scene set up for the
// first day; the title screen and the in-game menu play any movie file.
// Right click or Esc skips a movie, a left click does not; the close request
// and F12 ask whether to quit.
class Scene;
class ScriptContext;

inline constexpr char kOpeningMovie[] = "OPENING.mpg";

// Game command 29: 1 when the movie ended or was skipped, 0 when the player
// confirmed a quit or a frame pump asked the program to end.
int CmdOpeningMovie(ScriptContext& context, Scene& scene);
// 1 when the movie ended or was skipped, 0 on a confirmed quit or a failing
// frame pump. A file that cannot be played ends the request at once.
int PlayMovieScreen(Scene& scene, ScriptContext& context, const char* file);
