/*
 * Boots a level with a HUD and a bag, plays it through events, frames and pointer taps, and reads
 * the result back as plain strings that tests can compare. The constructor writes the tables and
 * templates into the world's assets and sets the launch callback, which registers the controllers
 * and loads the tables, so both are ready before a test boots. BootLevel opens the scene first and
 * the HUD second, while BootIntoLevel does it the other way round. The static accessors ask the UI
 * manager anew on each call and hold nothing, so they follow a reboot but need a run that is up.
 */
#pragma once
// The inventory world with the bag: the item and combination tables below,
// the shipped item atlas and bag templates, a HUD whose view is the item drag
// layer and takes the detail panel, with the bag strip linked inside it.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data/vt_event.h"
#include "game/inventory/bag_item.h"
#include "game/inventory/bag_item_panel.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/inventory_launch.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/inventory/vt_item_drag.h"
#include "game/level/vt_help_utils.h"
#include "game/ui/rz_ui_event.h"
#include "game/ui/rz_ui_mananger.h"
#include "tests/game/inventory/inventory_world.h"

namespace escape::testing {

// The HUD's part for the bag: its view is the drag layer and the parent of panels handed to it.
class TestHudCtrl : public RZUICtrlTemplate<RZUIBaseView> {
public:
    using RZUICtrlTemplate::RZUICtrlTemplate;
    ~TestHudCtrl() override {
        // A controller can be destroyed after its run has ended. The event manager is asked for
        // only while a run is current.
        if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
    }

protected:
    void created() override {
        // The drag layer is the transform of this view, so it can be set only once the view
        // exists, and it has to be cleared when the view goes.
        VTHelpUtils::SetItemDragLayer(View()->GetTransform());
        RZEventManager::SP().AddEvent<&TestHudCtrl::onAddChild>(VTEvent::VTUI_GameUI_AddChild, this);
    }
    void destoryed() override {
        // Undoes both steps of created(), so that no drag uses the transform of a destroyed view
        // and a HUD shown again does not listen twice.
        VTHelpUtils::SetItemDragLayer(nullptr);
        RZEventManager::SP().RemoveEvent(VTEvent::VTUI_GameUI_AddChild, this);
    }

private:
    void onAddChild(const std::string&, RZArgs args) {
        // An event without arguments, or whose first argument is no Component, is ignored. The
        // same goes for one that arrives while the HUD has no view.
        auto* child = args.empty() ? nullptr : args[0].AsObject<Component>();
        // The event carries a component, but it is the object owning it that moves, so the whole
        // panel goes under the HUD.
        if (child && View()) child->Owner()->SetParent(View()->Owner(), false);
    }
};

class BagWorld : public InventoryWorld {
public:
    // 1 and 2 (two of it) make 4 (combination 10); 5 and 6 pile up to 5 and 3;
    // 8 opens the Door (and only the Door); 9 is dragged with a custom visual.
    static constexpr const char* kItems = R"([
      {"ID": 1, "IconUrl": "item_battery", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": true, "CombineItemID": 10, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
      {"ID": 2, "IconUrl": "item_tube", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": true, "CombineItemID": 10, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": true, "NumPile": 4, "Sound": "", "CustomPrefab": ""},
      {"ID": 3, "IconUrl": "item_coin", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
      {"ID": 4, "IconUrl": "item_torch", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
      {"ID": 5, "IconUrl": "item_gear", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": true, "NumPile": 5, "Sound": "", "CustomPrefab": ""},
      {"ID": 6, "IconUrl": "item_match", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": true, "NumPile": 3, "Sound": "", "CustomPrefab": ""},
      {"ID": 7, "IconUrl": "item_rope", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
      {"ID": 8, "IconUrl": "item_key", "IsUse": true, "UseTarget": ["Door"], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": "", "Triggers": ["Glow", "Glint"]},
      {"ID": 9, "IconUrl": "item_lens", "IsUse": true, "UseTarget": ["Door"], "IsShow": false, "ShowUrl": "",
       "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
       "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": "Drags/Lens"}
    ])";
    // "Door" at (2, 0) takes item 8 (consumed, then "Open"); "door" at (-2, 0) is named so that item 8 refuses it.
    static constexpr const char* kDoorsLevel = R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 5.68}]},
      {"name": "Door", "position": [2, 0, 0], "components": [{"class": "BoxCollider2D", "size": [1.5, 3]},
      {"class": "StateMachine", "fsmName": "Door", "startState": "Locked", "states": [
      {"name": "Locked", "actions": [{"class": "VTItemDrop", "Event": "OPENED"}], "transitions": [{"event": "OPENED", "to": "Open"}]},
      {"name": "Open"}]}]},
      {"name": "door", "position": [-2, 0, 0], "components": [{"class": "BoxCollider2D", "size": [1.5, 3]},
      {"class": "StateMachine", "fsmName": "Door", "startState": "Locked", "states": [
      {"name": "Locked", "actions": [{"class": "VTItemDrop", "Event": "OPENED"}], "transitions": [{"event": "OPENED", "to": "Open"}]},
      {"name": "Open"}]}]}]})";
    // Items and ItemNums are read side by side: one of item 1 and two of item 2 give item 4. The
    // ID has to match the CombineItemID of both ingredients in kItems.
    static constexpr const char* kCombinations = R"([
      {"ID": 10, "ItemID": 4, "Items": [1, 2], "ItemNums": [1, 2]}
    ])";

    BagWorld() {
        assets.Write("Resources/Configs/BagItemCfg.json", kItems);
        assets.Write("Resources/Configs/BagItemCombineCfg.json", kCombinations);
        // Copied from the shipped assets, so the tests run against the real templates and notice
        // when one of them changes. The HUD and the lens below are the test's own.
        for (const char* shipped : {"SpriteAtlas/ItemAtlas.json", "BagPanel.json", "BagItem.json",
                                    "BagItemPanel.json", "DragItem.json"})
            assets.Write(std::string("Resources/") + shipped, ReadShipped(std::string("Resources/") + shipped));
        assets.Write("Resources/SpriteAtlas/UIAtlas.json", ReadShipped("Resources/SpriteAtlas/UIAtlas.json"));
        // The images are copied as files, not passed through Write as text. copy_file creates no
        // directories and fails if the target exists, so it relies on the atlas JSON having been
        // written to that folder first and on a fresh asset root.
        for (const char* png : {"ItemAtlas.png", "UIAtlas.png"})
            std::filesystem::copy_file(std::string(ESCAPE_ASSETS_DIR) + "/Resources/SpriteAtlas/" + png,
                                       assets.Root() / "Resources/SpriteAtlas" / png);
        // The bag strip comes in as a child template, so loading the HUD brings the bag's view
        // with it. The anchors stretch the HUD over its whole parent.
        assets.Write("Resources/GameUI.json", R"({"root": {"name": "GameUI", "layer": 5,
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"class": "RZUIBaseView"}],
            "children": [{"template": "BagPanel"}]}})");
        // The path matches the CustomPrefab of item 9, "Drags/Lens". The image is no raycast
        // target, so it does not catch the pointer while it is dragged.
        assets.Write("Resources/Drags/Lens.json", R"({"root": {"name": "Lens", "layer": 5, "rect": {"sizeDelta": [80, 80]},
            "components": [{"class": "Image", "raycastTarget": false}, {"class": "VTItemDragEntry"}]}})");
        // Captures nothing, so it does not depend on this object's address. The vo of GameUI is
        // dereferenced without a check, so the UI configuration must have an entry for it.
        launch = [] {
            RZUIMananger::SP().RegisterUICtrl(
                VTUIConfig::GameUI, std::make_unique<TestHudCtrl>(*UIConfig::GetRZUIVo(VTUIConfig::GameUI)));
            RegisterInventoryUICtrls();
            LoadInventoryData();
        };
    }

    // Boots and shows the level's HUD with the bag.
    void BootLevel(const std::string& scene = "Level", const std::function<void(RunContext&)>& open = {}) {
        // May be called again within a test: the world boots anew and the bag starts empty, which
        // the table tests use for each row. `open` is handed on to Boot unchanged.
        Boot(scene, open);
        ShowHud();
    }
    // As a level starts: the HUD (and the bag in it) first, then the level's
    // objects and machines.
    void BootIntoLevel(const std::string& scene) {
        WriteScene("Empty", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"class": "Camera", "orthographicSize": 5.68}]}]})");
        // The HUD is brought up over a scene holding just a camera, so the bag already exists when
        // the level's machines start. Without that, a machine that picks up an item in its first
        // state would have no bag to put it in. The caller writes `scene` before calling this.
        BootLevel("Empty");
        RZDirector::SP()->LoadScene(scene);
        Step();
    }
    void ShowHud() {
        // Also brings the HUD back after UIDestory, without booting again.
        Raise(RZUIEvent::UIShow, {RZArg(VTUIConfig::GameUI)});
        Step();
    }
    static void Raise(std::string_view tag, std::initializer_list<RZArg> args = {}) {
        // The argument list lives only until this call returns, so a handler that wants to keep an
        // argument has to copy it.
        RZEventManager::SP().ExecuteEvent(tag, args);
    }

    static BagPanelCtrl* Bag() { return RZUIMananger::SP().GetUICtrl<BagPanelCtrl>(VTUIConfig::BagPanel); }
    static BagItemPanelCtrl* Panel() {
        return RZUIMananger::SP().GetUICtrl<BagItemPanelCtrl>(VTUIConfig::BagItemPanel);
    }
    // Callers such as Label use the result without a check, so the item has to be in the bag.
    static BagItem* Slot(int id) { return Bag()->GetItem(id); }
    // The item the detail panel shows, or 0 when it is not shown.
    static std::string Shown() {
        BagItemPanel* view = Panel()->View();
        // Gives "" both before the panel has been loaded and while it is inactive. A visible panel
        // without a picture gives "(no sprite)", so a sprite that failed to load cannot pass for a
        // closed panel.
        if (!view || !view->Owner()->ActiveInHierarchy()) return "";
        Image* image = view->itemImg.Get();
        return image && image->sprite ? image->sprite->name : "(no sprite)";
    }
    // The slots' icons, in the strip's order.
    static std::vector<std::string> Strip() {
        std::vector<std::string> out;
        BagPanel* view = Bag()->View();
        // Without a view, as after the HUD is destroyed, the strip reads as empty.
        if (!view) return out;
        Transform* content = view->ScrollView->content.Get();
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            SceneObject* o = content->GetChild(i)->Owner();
            // A slot being deleted can still be a child of the content until its destruction is
            // carried out. Skipping it lets a test check the strip right after a deletion, without
            // stepping a frame.
            if (o->IsDestroyRequested()) continue;
            auto* item = o->GetComponent<BagItem>();
            // Two of item 5 give "5x2". A child that is no BagItem gives "?", and an inactive slot
            // gets " hidden" appended, so either one makes a comparison fail instead of going
            // unnoticed.
            std::string entry = item ? std::to_string(item->Vo().ID) + "x" + std::to_string(item->PileNum()) : "?";
            if (!o->ActiveSelf()) entry += " hidden";
            out.push_back(entry);
        }
        return out;
    }
    // The pile label: "" when hidden.
    static std::string Label(int id) {
        // Needs the item to be in the bag, since the slot is used unchecked. The text of an
        // inactive label is not returned, because it could be left over from a larger pile.
        Text* label = Slot(id)->m_NumTxt.Get();
        return label->Owner()->ActiveSelf() ? label->text : "";
    }

    // Taps OK once the panel's box has scaled in (a player cannot hit it before).
    void TapOk() {
        // The button's place on screen is worked out after the wait, because it moves with the
        // growing box. The panel must have been opened before, since its view is used unchecked.
        Step(20);
        Vec2 ok = ScreenOf(*Panel()->View()->okBtn->Owner());
        Down(ok);
        Up(ok);
    }
    // Picks the item up, waits for its presentation and confirms it.
    void PickUp(int id) {
        // The first step brings up the presentation and the last one lets whatever follows the OK
        // happen. If the item completes a combination, the product is already on show when this
        // returns and needs a TapOk of its own: after picking up 2, 1 and 2, Shown() gives
        // "item_torch" and the strip is empty.
        Raise(VTEvent::PickUpItem, {RZArg(id)});
        Step();
        TapOk();
        Step();
    }
};

}  // namespace escape::testing
