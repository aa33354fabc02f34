#pragma once
// Registers for data the screens around the levels written here: the
// achievement card, scene and slot, the settings panel and the guide.
namespace escape {

void RegisterMenuScreenTypes();

}  // namespace escape
