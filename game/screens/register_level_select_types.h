#pragma once
// Registers for data the screens the player goes through to reach a level:
// the welcome scene's component and both level selects, the built list with
// its item and the fixed list (idempotent).
namespace escape {

void RegisterLevelSelectTypes();

}  // namespace escape
