/*
 * Gathers the registration functions of the engine and game modules behind one call, so that a
 * program needs this single function instead of including each module's header itself.
 */
#include "app/types/all_types.h"

#include "engine/anim/register_anim_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/ads/analysis_name.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_director.h"
#include "game/data/vt_config.h"
#include "game/effects/register_effect_types.h"
#include "game/inventory/register_inventory_types.h"
#include "game/level/register_level_types.h"
#include "game/screens/register_level_select_types.h"
#include "game/screens/register_menu_screen_types.h"
#include "game/screens/register_screen_types.h"
#include "game/ui/rz_ui_types.h"
#include "game/ui/rz_widget_types.h"

namespace escape {

// Runs the seven engine registrations first and the game's own after them, beginning with
// RZDirector, which registers through a static member instead of a free function. Nothing is
// discovered automatically: a new group of types becomes part of this call only when its function
// is named here.
void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterPhysics2DTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterFsmTypes();
    RZDirector::RegisterTypes();
    RegisterGameAudioTypes();
    RegisterGameUiTypes();
    RegisterRZWidgetTypes();
    RegisterDataTypes();
    RegisterGameAdsTypes();
    RegisterLevelTypes();
    RegisterInventoryTypes();
    RegisterEffectTypes();
    RegisterMenuScreenTypes();
    RegisterScreenTypes();
    RegisterLevelSelectTypes();
}

}  // namespace escape
