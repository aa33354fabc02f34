/*
 * Builds the benchmark's scene as one JSON tree in memory. Small helpers return one object each
 * with its components, and RealFrameScene nests them: sprites under Room, interface rectangles
 * under Canvas, with a camera and an event system beside them. render_bench.cpp dumps the tree to
 * a scene file, looks objects up by paths such as Room/Slider, and aims its pointer at fixed
 * pixels, so names, positions and the camera's size have to change together with that code.
 */
#include "bench/render/real_scene.h"

namespace escape::bench {

namespace {

using nlohmann::json;

// The sprites all sit at z 0, so the order alone layers them: wall and floor at -10, up to the
// slider at 4. Components is an array that callers can append colliders and machines to.
json Sprite(const char* name, const char* sprite, json position, int order) {
    return {{"name", name},
            {"position", position},
            {"components", {{{"class", "SpriteRenderer"}, {"sprite", sprite}, {"sortingOrder", order}}}}};
}

json Rect(const char* name, json position, json size, json components, json children = json::array()) {
    return {{"name", name},
            {"rect", {{"anchoredPosition", position}, {"sizeDelta", size}}},
            {"components", components},
            {"children", children}};
}

// Anchors at the parent's two corners with no extra size make the label fill its button, whatever
// the button's size. It is no raycast target, so a tap on the text goes to the button.
json Label(const char* text, int size) {
    return {{"name", "Label"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components",
             {{{"class", "Text"}, {"text", text}, {"fontSize", size}, {"alignment", 4}, {"color", {0, 0, 0, 1}},
               {"raycastTarget", false}}}}};
}

// Dark and Lit take turns every 0.2 s and on every tap.
json LampMachine() {
    // Both states take copies of these two actions, so whichever event comes first moves the
    // machine to the other state.
    json wait = {{"class", "Wait"}, {"time", 0.2}, {"finishEvent", "TIMER"}};
    // The click is awaited on the machine's own object, which is why the lamp also gets a
    // collider.
    json click = {{"class", "ClickEvent"}, {"eventTarget", "self"}, {"sendEvent", "CLICK"}};
    return {{"class", "StateMachine"},
            {"fsmName", "Lamp"},
            {"startState", "Dark"},
            {"states",
             {{{"name", "Dark"},
               {"actions", {wait, click}},
               {"transitions", {{{"event", "TIMER"}, {"to", "Lit"}}, {{"event", "CLICK"}, {"to", "Lit"}}}}},
              {{"name", "Lit"},
               {"actions", {wait, click}},
               {"transitions", {{{"event", "TIMER"}, {"to", "Dark"}}, {{"event", "CLICK"}, {"to", "Dark"}}}}}}}};
}

}  // namespace

json RealFrameScene() {
    json room = {{"name", "Room"}, {"children", json::array()}};
    json& props = room["children"];
    props.push_back(Sprite("Wall", "Sprites/Sample/Wall", {0, 1.75, 0}, -10));
    props.push_back(Sprite("Floor", "Sprites/Sample/Floor", {0, -3.25, 0}, -10));
    json door = Sprite("Door", "Sprites/Sample/Door", {1.8, -0.6, 0}, 1);
    // Components are added before the push, because push_back copies the door and later changes to
    // this variable would not reach the scene.
    door["components"].push_back({{"class", "BoxCollider2D"}, {"size", {1.6, 3.2}}});
    props.push_back(door);
    props.push_back(Sprite("Table", "Sprites/Sample/Table", {-1.2, -2.75, 0}, 1));
    json lamp = Sprite("Lamp", "Sprites/Sample/TableLamp", {-1.2, -1, 0}, 2);
    lamp["components"].push_back({{"class", "BoxCollider2D"}, {"size", {2, 2}}});
    lamp["components"].push_back(LampMachine());
    props.push_back(lamp);
    props.push_back(Sprite("Bulb", "Sprites/Sample/Bulb", {-1.2, -0.72, 0}, 3));
    json zone = {{"name", "Zone"},
                 {"position", {0, 2.5, 0}},
                 {"components", {{{"class", "BoxCollider2D"}, {"size", {1, 1}}, {"isTrigger", true}}}}};
    props.push_back(zone);
    // Starts level with the zone. The zone spans x -0.5 to 0.5 and this box is 0.5 wide, so they
    // overlap while its centre is within 0.75 of 0.
    json slider = Sprite("Slider", "Sprites/Sample/Switch", {-2, 2.5, 0}, 4);
    slider["components"].push_back({{"class", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", true}});
    props.push_back(slider);

    json panel = Rect("Panel", {0, -620}, {900, 420}, {{{"class", "Image"}, {"color", {0.15, 0.2, 0.3, 0.9}}}},
                      {Rect("StartButton", {-220, 40}, {360, 140}, {{{"class", "Image"}}, {{"class", "Button"}}},
                            {Label("Start", 56)}),
                       Rect("ChineseButton", {220, 40}, {360, 140}, {{{"class", "Image"}}, {{"class", "Button"}}},
                            {Label("开始游戏", 56)}),
                       Rect("Hint", {0, -130}, {840, 100},
                            {{{"class", "Text"},
                              {"text", "Find the key, open the door, and leave the room before the lamp goes out."},
                              {"fontSize", 34},
                              {"color", {1, 1, 1, 1}},
                              {"raycastTarget", false}}})});
    json title = Rect("Title", {0, 820}, {900, 120},
                      {{{"class", "Text"},
                        {"text", "第一关 安静的房间"},
                        {"fontSize", 64},
                        {"alignment", 4},
                        {"color", {0.2, 0.15, 0.1, 1}},
                        {"raycastTarget", false}}});
    // The reference resolution equals the benchmark's screen, so one canvas unit is one pixel.
    json canvas = {{"name", "Canvas"},
                   {"layer", 5},
                   {"rect", json::object()},
                   {"components",
                    {{{"class", "Canvas"}},
                     {{"class", "CanvasScaler"}, {"uiScaleMode", 1}, {"referenceResolution", {1080, 1920}}},
                     {{"class", "GraphicRaycaster"}}}},
                   {"children", {panel, title}}};
    // Half the view's height is 5 units, so 1920 pixels show 10 units: 192 pixels per unit, the
    // factor Frame uses to aim at the door.
    json camera = {{"name", "Main Camera"},
                   {"tag", "MainCamera"},
                   {"position", {0, 0, -10}},
                   {"components",
                    {{{"class", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", {0.1, 0.1, 0.15}}},
                     {{"class", "Physics2DRaycaster"}}}}};
    json events = {{"name", "EventSystem"}, {"components", {{{"class", "StandaloneInputModule"}}}}};
    return {{"objects", {camera, events, room, canvas}}};
}

}  // namespace escape::bench
