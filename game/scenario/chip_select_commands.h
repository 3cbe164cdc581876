#pragma once
// The chip-select game commands: each fills the scene's chip-select panel
// with the chips its rules offer, shows it and makes the scenario loop wait
// for a pick (wait kind 3), or settles its result at once and shows nothing.
// ChipSelectMade is the loop's answer to the click on a chip.
class Scene;
class ScriptContext;

int CmdChipSelect6(ScriptContext& context, Scene& scene);   // result in register 169
int CmdChipSelect7(ScriptContext& context, Scene& scene);   // register 170
int CmdChipSelect8(ScriptContext& context, Scene& scene);   // register 505, the chips not yet done
int CmdChipSelect9(ScriptContext& context, Scene& scene);   // register 505
int CmdChipSelect14(ScriptContext& context, Scene& scene);  // register 505
int CmdChipSelect16(ScriptContext& context, Scene& scene);  // register 505, the known staff

// Plays the reveal of the hovered chip, clears the panel, stores the pick
// for the running command and lets the loop step on; 1.
int ChipSelectMade(Scene& scene, ScriptContext& context);
