#pragma once
// The choice window: up to three rows in the middle of the screen, choice i
// always in row i. Command 1 fills it, the scenario loop hovers and picks.
#include <cstdint>

#include "game/system/game_layers.h"

class Scene;
class ScriptContext;

inline constexpr int32_t kChoiceRows = 3;

class ChoiceWindow {
 public:
  ChoiceWindow();

  void SetAlpha(int32_t alpha);
  // Every used row shown or hidden.
  void Show(int32_t flag);
  // The first used row (1..3) under the point, else 0; the hovered row's
  // text turns red and the one it left white again.
  int HitTest(int32_t x, int32_t y, int32_t* hovered);
  // Used rows; *lastFree the number of the last unused row, 0 when none.
  int CountUsed(int32_t* lastFree);
  void ClearRow(int32_t row);
  void SetRow(int32_t row, const char* text);
  // Places the used rows; 0 with none.
  int Layout();

  int32_t Used(int32_t row) const { return used_[row - 1]; }
  int32_t RowY(int32_t row) const { return y_[row - 1]; }

 private:
  struct Row {
    Row(int32_t index);
    _SURFACELAYER base;
    _FILELAYER frame;
    _FILELAYER colour;
    _TEXTLAYER text;
  };
  void DrawRowText(int32_t row, const char* text);

  Row rows_[kChoiceRows];
  int32_t used_[kChoiceRows] = {};
  int32_t y_[kChoiceRows] = {};
  int32_t hovered_ = 0;
};

// Game command 1: the choices from string slots 2..4, those whose flag
// 213..215 is 1 left out; the loop waits when any row is used.
int CmdChoices(ScriptContext& context, Scene& scene);
// The player picked `row`: register 252 = row - 1, the rows emptied.
int ChoiceMade(ScriptContext& context, int32_t row, Scene& scene);
