/*
 * Restores a context from save-state chunks in three stages. ReadChunks fills a LoadedState,
 * BuildIndex prepares the read-text index in a copy, and Apply moves the results into the context.
 * The first two see the context as const, so an error in either leaves it unchanged. New read-bit
 * bases for running scripts wait in the state's rebases until Apply has put the slots in place.
 */
#include "script/state/load_chunks.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "script/core/code_bytes.h"
#include "script/state/loaded_state.h"

namespace {

// The owner's name and message count, from the loaded execution state when
// it replaces the context's, else from the context.
struct ExecutionView {
  // The view holds references into the loaded state or the context, so neither may be moved from
  // while it is in use.
  const std::array<SubScriptSlot, kScriptSlotCount>& subScripts;
  const std::array<MacroSlot, kScriptSlotCount>& macros;
  uint32_t owner;
  const std::vector<ScriptFrame>* loadedFrames;  // null: the context's frames
  bool hasMain;
  const std::string& mainName;
  const std::vector<uint8_t>& mainImage;
  uint32_t mainFirstReadBit;
};

// Registers the sub-script or macro that owner names and notes its resulting base. The slots are
// const here and may be the context's own, so the new base goes to rebases. An owner found in
// several frames gets an entry for each, and Apply lets the last one stand.
int RegisterRunningOwner(ReadTextIndex& index, const ExecutionView& v, uint32_t owner,
                         std::vector<Rebase>* rebases) {
  const uint32_t slot = owner & kOwnerSlotMask;
  uint32_t bit;
  int result = 0;
  if (owner & kOwnerSubScript) {
    const SubScriptSlot& script = v.subScripts[slot];
    bit = script.firstReadBit;
    result = index.Register(script.name.c_str(), ScriptMessageCount(script.image), &bit);
  } else if (owner & kOwnerMacro) {
    const MacroSlot& macro = v.macros[slot];
    bit = macro.readBitBase;
    result = index.Register(macro.name.c_str(), macro.messageCount, &bit);
  } else {
    // Neither bit set means the main script, which BuildIndex registers itself.
    return 0;
  }
  if (result == 0) rebases->push_back({owner, bit});
  return result;
}

// Builds the read-text index that the load leaves, in a copy: the ".mes"
// chunk registers its scripts' names, the ".his" chunk replaces the index
// and registers the running scripts' names again. ErrLimit when the
// bitmap runs out, with the context untouched.
int BuildIndex(const SHELL& shell, LoadedState* state) {
  const bool execution = state->Has(kChunkExecution), history = state->Has(kChunkHistory);
  // With neither chunk the index pointer stays null, and Apply then leaves the read-text data and
  // all bases alone.
  if (!execution && !history) return 0;
  state->index = std::make_unique<ReadTextIndex>(shell.readText);
  ReadTextIndex& index = *state->index;
  LoadedExecution& e = state->execution;
  // Starts from the context's base, which stands unless a main script is registered below.
  state->mainFirstReadBit = shell.mainFirstReadBit;

  if (execution) {
    for (SubScriptSlot& script : e.subScripts) {
      // An empty image marks an unused slot, which has no name to register.
      if (script.image.empty()) continue;
      if (int r = index.Register(script.name.c_str(), ScriptMessageCount(script.image),
                                 &script.firstReadBit))
        return r;
    }
    for (MacroSlot& macro : e.macros) {
      if (macro.code.empty()) continue;
      if (int r = index.Register(macro.name.c_str(), macro.messageCount, &macro.readBitBase)) return r;
    }
    if (e.hasMain) {
      state->mainFirstReadBit = 0;
      if (int r = index.Register(e.mainName.c_str(), ScriptMessageCount(e.mainImage),
                                 &state->mainFirstReadBit))
        return r;
    }
  }
  if (!history) return 0;

  LoadedHistory& h = state->history;
  // The history's names replace those registered above, which is why the running scripts have to
  // be registered a second time below.
  index.ClearNames();
  index.buckets = std::move(h.buckets);
  index.nextFreeReadBit = h.nextFreeReadBit;
  // std::copy does not grow its target, so the loaded bitmap must be no longer than the index's.
  std::copy(h.bitmap.begin(), h.bitmap.end(), index.bitmap.begin());

  // The mask can select history without execution. The scripts that keep running are then the
  // context's own, and a null loadedFrames makes the loop below read the context's frames.
  const ExecutionView v = execution
      ? ExecutionView{e.subScripts, e.macros, e.owner, &e.frames, e.hasMain, e.mainName,
                      e.mainImage, state->mainFirstReadBit}
      : ExecutionView{shell.subScripts, shell.macros, shell.owner, nullptr,
                      !shell.mainImage.empty(), shell.mainName, shell.mainImage,
                      shell.mainFirstReadBit};
  if (v.hasMain) {
    uint32_t bit = v.mainFirstReadBit;
    if (int r = index.Register(v.mainName.c_str(), ScriptMessageCount(v.mainImage), &bit)) return r;
    state->mainFirstReadBit = bit;
  }
  // The current owner comes first, then the owner saved in each call frame, since those scripts
  // run on when their callees return.
  if (int r = RegisterRunningOwner(index, v, v.owner, &state->rebases)) return r;
  const uint32_t depth = v.loadedFrames ? uint32_t(v.loadedFrames->size()) : shell.frameDepth;
  for (uint32_t i = 0; i < depth; ++i) {
    const uint32_t owner = v.loadedFrames ? (*v.loadedFrames)[i].owner : shell.frames[i].owner;
    if (int r = RegisterRunningOwner(index, v, owner, &state->rebases)) return r;
  }
  return 0;
}

// The order matters: the slots and main image must be in place before SelectCode, and the code
// base must be chosen before literal arguments and resume are worked out.
void ApplyExecution(SHELL& shell, LoadedExecution& e) {
  shell.subScripts = std::move(e.subScripts);
  shell.macros = std::move(e.macros);
  shell.owner = e.owner;
  shell.pc = e.pc;
  shell.farCallNesting = e.farCallNesting;
  shell.gosubNesting = e.gosubNesting;
  shell.statementStart = e.statementStart;
  shell.mainImage.clear();
  shell.mainImageSize = 0;
  // The old base may point into code just replaced; it stays null if no main script was loaded.
  shell.codeBase = nullptr;
  shell.codeSize = 0;
  if (e.hasMain) {
    shell.mainName = std::move(e.mainName);
    shell.mainImage = std::move(e.mainImage);
    shell.mainImageSize = uint32_t(shell.mainImage.size());
    shell.SelectCode(shell.owner);  // checked while reading
  }

  // Resets every argument first, so that none beyond the loaded ones keeps an old value.
  shell.arguments.fill(StatementArg{});
  for (size_t i = 0; i < e.arguments.size(); ++i) {
    StatementArg arg = e.arguments[i];
    // A literal is saved as an offset, because addresses change between runs: offset 32 becomes
    // the address codeBase + 32.
    if (arg.type == kArgLiteral)
      arg.value = reinterpret_cast<intptr_t>(shell.codeBase + uint32_t(arg.value));
    shell.arguments[i] = arg;
  }
  // An index, not a count: three arguments give 2, and an empty list wraps to 0xFFFFFFFF.
  shell.lastArgument = uint32_t(e.arguments.size()) - 1;
  // A pending game command runs again with these arguments on the next
  // Step. Any other statement there (the end byte of a finished script, a
  // statement that stopped with an error) is parsed afresh instead.
  shell.resume = shell.pc != 0 && shell.codeBase != nullptr &&
                 shell.codeBase[shell.statementStart] == uint8_t(Opcode::Command);

  // Clears the whole temporary range, as the context may hold more temporaries than the load
  // brings.
  for (uint32_t slot = kFirstTempString; slot < kStringSlotCount; ++slot) shell.strings[slot] = {};
  for (size_t i = 0; i < e.temporaries.size(); ++i)
    shell.strings[kFirstTempString + i] = std::move(e.temporaries[i]);
  // Allocation goes on after the restored slots; with two of them the next is kFirstTempString +
  // 2.
  shell.nextTempString = kFirstTempString + uint32_t(e.temporaries.size());

  std::copy(e.frames.begin(), e.frames.end(), shell.frames.begin());
  // Entries at and above this depth keep their old contents and do not count as live frames.
  shell.frameDepth = uint32_t(e.frames.size());
}

// Nothing here can fail: every check and allocation happened before.
void Apply(SHELL& shell, LoadedState& state) {
  // The vectors are replaced whole, so their sizes must still fit registerCount and flagCount, the
  // limits that the accessors check.
  if (state.Has(kChunkRegisters)) shell.registers = std::move(state.registers);
  if (state.Has(kChunkFlags)) shell.flags = std::move(state.flags);
  if (state.Has(kChunkStrings)) {
    // Stops before the temporaries, which belong to the execution chunk.
    for (uint32_t slot = 0; slot < kFirstTempString; ++slot)
      shell.strings[slot] = std::move(state.strings[slot]);
  }
  // Must come before the rebases below, which write into the slots this call replaces.
  if (state.Has(kChunkExecution)) ApplyExecution(shell, state.execution);
  if (state.index) {
    shell.readText = std::move(*state.index);
    // Without a main image there is no script for the base to belong to.
    if (!shell.mainImage.empty()) shell.mainFirstReadBit = state.mainFirstReadBit;
    for (const Rebase& rebase : state.rebases) {
      const uint32_t slot = rebase.owner & kOwnerSlotMask;
      if (rebase.owner & kOwnerSubScript) {
        shell.subScripts[slot].firstReadBit = rebase.bit;
      } else {
        shell.macros[slot].readBitBase = rebase.bit;
      }
    }
    if (shell.codeBase != nullptr) shell.SelectCode(shell.owner);  // refresh the read-bit base
  }
  if (state.Has(kChunkLog)) shell.log = std::move(state.log);
  // An empty stored block leaves the context's present extended memory as it is.
  if (state.Has(kChunkExtMemory) && !state.extMemory.empty())
    shell.extMemory = std::move(state.extMemory);
}

}  // namespace

int LoadChunks(SHELL& shell, const std::vector<uint8_t>& payload, uint32_t mask) {
  auto state = std::make_unique<LoadedState>();
  // The mask is used up here: the later stages go by which chunks the state holds.
  if (int result = ReadChunks(shell, payload, mask, state.get())) return result;
  if (int result = BuildIndex(shell, state.get())) return result;
  Apply(shell, *state);
  return 0;
}
