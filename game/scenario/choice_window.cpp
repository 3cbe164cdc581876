/*
 * Draws and tracks the choice rows, and runs the command that fills them and the answer that
 * empties them. CmdChoices sets the rows and calls Layout, which places them and tells whether
 * there is anything to wait for; ChoiceMade stores the pick and clears the rows. The used_ array
 * ties it together: showing, hit testing, counting and layout all skip rows not marked there.
 */
#include "game/scenario/choice_window.h"

#include <algorithm>

#include "game/scenario/loop_rules.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kPlainText = 1;

const char* const kBaseNames[kChoiceRows] = {"FRM_SELECTBASE1", "FRM_SELECTBASE2", "FRM_SELECTBASE3"};
const char* const kFrameNames[kChoiceRows] = {"FRM_SELECTWND1", "FRM_SELECTWND2", "FRM_SELECTWND3"};
const char* const kColourNames[kChoiceRows] = {"FRM_SELECTCO1", "FRM_SELECTCO2", "FRM_SELECTCO3"};
const char* const kTextNames[kChoiceRows] = {"FRM_SELECTTEXT1", "FRM_SELECTTEXT2", "FRM_SELECTTEXT3"};

// Without a config record the density falls back to 255.
int32_t WindowDensity() {
  const ConfigRecord* config = Records().config;
  return config ? config->windowDensity : 255;
}

}  // namespace

ChoiceWindow::Row::Row(int32_t i)
    : base(544, 40, 100101 + i, kBaseNames[i]),
      frame("fr_ad017", 100301 + i, kFrameNames[i]),
      colour("fr_ad018", 100201 + i, kColourNames[i]),
      text(500, 26, 100401 + i, kTextNames[i]) {}

ChoiceWindow::ChoiceWindow() : rows_{Row(0), Row(1), Row(2)} {
  for (int32_t i = 0; i < kChoiceRows; ++i) {
    Row& row = rows_[i];
    row.base.AddChild(&row.frame);
    row.base.AddChild(&row.colour);
    row.base.AddChild(&row.text);
    row.frame.SetBlendMode(1);
    row.text.SetPosition(25, 9);
    row.text.GetSurface().SetFontSize(24);
    row.text.GetSurface().SetShadow(0x404040);
    // Starting places are those of a full window; Layout moves the used rows once their count is
    // known.
    y_[i] = ChoiceRowY(3, i);
    row.base.SetPosition(float(kChoiceRowX), float(y_[i]));
    DrawRowText(i + 1, "");
    row.base.Show(0);
    used_[i] = 0;
  }
  SetAlpha(WindowDensity());
}

void ChoiceWindow::DrawRowText(int32_t row, const char* text) {
  _TEXTSURFACE& surface = rows_[row - 1].text.GetSurface();
  surface.DrawText(text, kPlainText, kWhite, nullptr);
}

void ChoiceWindow::SetAlpha(int32_t alpha) {
  for (Row& row : rows_) row.colour.SetAlpha(alpha);
}

// Leaves used_ alone, so a hidden window comes back with the same rows, and empty rows are not
// brought up by showing it.
void ChoiceWindow::Show(int32_t flag) {
  for (int32_t i = 0; i < kChoiceRows; ++i) {
    if (used_[i]) rows_[i].base.Show(flag ? 1 : 0);
  }
}

int ChoiceWindow::HitTest(int32_t x, int32_t y, int32_t* hovered) {
  int32_t hit = 0;
  for (int32_t i = 0; i < kChoiceRows && !hit; ++i) {
    // The box is the 544 by 40 of the row's base, with the right and lower edges outside it. It
    // uses y_, so it follows the last Layout.
    if (used_[i] && x >= kChoiceRowX && x < kChoiceRowX + 544 && y >= y_[i] && y < y_[i] + 40) hit = i + 1;
  }
  // Colours are touched only when the hovered row changes, not on each call with the pointer at
  // rest.
  if (hit != hovered_) {
    if (hovered_) rows_[hovered_ - 1].text.SetColour(kWhite);
    if (hit) rows_[hit - 1].text.SetColour(kRed);
    hovered_ = hit;
  }
  if (hovered) *hovered = hit;
  return hit;
}

int ChoiceWindow::CountUsed(int32_t* lastFree) {
  int count = 0;
  int32_t free = 0;
  for (int32_t i = 0; i < kChoiceRows; ++i) {
    if (used_[i]) ++count;
    else free = i + 1;
  }
  if (lastFree) *lastFree = free;
  return count;
}

// Out-of-range rows are ignored. The text is made white here and hovered_ dropped, so a row filled
// again later does not start out red.
void ChoiceWindow::ClearRow(int32_t row) {
  if (row < 1 || row > kChoiceRows) return;
  DrawRowText(row, "");
  rows_[row - 1].text.SetColour(kWhite);
  rows_[row - 1].base.Show(0);
  used_[row - 1] = 0;
  if (hovered_ == row) hovered_ = 0;
}

// Null text still makes a used, empty row. The position is not set here, so Layout has to follow
// once the rows are filled.
void ChoiceWindow::SetRow(int32_t row, const char* text) {
  if (row < 1 || row > kChoiceRows) return;
  DrawRowText(row, text ? text : "");
  rows_[row - 1].base.Show(1);
  used_[row - 1] = 1;
}

int ChoiceWindow::Layout() {
  const int count = CountUsed(nullptr);
  if (count == 0) return 0;
  int32_t rank = 0;
  for (int32_t i = 0; i < kChoiceRows; ++i) {
    if (!used_[i]) continue;
    // Rows close up without changing number. With rows 1 and 3 used, count is 2 and row 3 takes
    // rank 1, the second place, but HitTest still reports it as 3.
    y_[i] = ChoiceRowY(count, rank++);
    rows_[i].base.SetPosition(float(kChoiceRowX), float(y_[i]));
  }
  return 1;
}

namespace {

// The command's count, held to the window's three rows.
int32_t ChoiceCount(const ScriptContext& context) {
  int32_t count = 0;
  context.GetArgInt(2, &count);
  return std::clamp(count, 0, kChoiceRows);
}

}  // namespace

int CmdChoices(ScriptContext& context, Scene& scene) {
  const int32_t count = ChoiceCount(context);
  int32_t omitted[kChoiceRows] = {};
  for (int32_t i = 0; i < count; ++i) context.GetInt(kScriptFlag, kFirstChoiceOmittedFlag + i, &omitted[i]);
  for (int32_t i = 0; i < count; ++i) {
    // A left-out choice leaves its row unused rather than shifting the later ones, so the row
    // picked still tells which choice of the script it was.
    if (omitted[i] == 1) continue;
    const char* text = "";
    context.GetString(kScriptString, kFirstChoiceTextSlot + i, &text);
    scene.choiceWindow.SetRow(i + 1, text);
  }
  // With every choice left out nothing could end the wait.
  if (scene.choiceWindow.Layout()) Records().message->waitKind = 2;
  MessageState& message = *Records().message;
  if (message.effectShown == 1 && message.effectOrder == 0) scene.effect.SetOrder(1, 1);
  scene.messageWindow.ShowCursor(0);
  return 1;
}

int ChoiceMade(ScriptContext& context, int32_t row, Scene& scene) {
  // Stored from zero: picking row 3 writes 2, even when row 2 was left out.
  context.SetInt(kScriptRegister, kChoiceMadeRegister, row - 1);
  // The count is read again from the arguments, so the context must still be at the choice
  // command. At least row 1 is cleared, even for a count of 0.
  const int32_t count = std::max(ChoiceCount(context), 1);
  for (int32_t i = 1; i <= count; ++i) scene.choiceWindow.ClearRow(i);
  Records().message->waitKind = 0;
  return 1;
}
