#pragma once
// Sales channels: the channel's table lets scenes adapt themselves. A
// placeholder with a ChannelLink either gets a component added and configured
// from its entry (type 0: the class named by Info, given Others), or is
// replaced by the object template at Info (type 1); anything else leaves it.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/core/rz_singleton.h"

namespace escape {
class Button;
}

namespace escape::RZChannel {

// A component a channel entry can configure with its Others.
class IChannelLink {
public:
    virtual ~IChannelLink() = default;
    virtual void ChannelLink(const std::map<std::string, std::string>& obj) = 0;
};

class ChannelManager : public RZSingleton<ChannelManager> {
public:
    // The plug-in's channel name, asked on every read.
    static std::string ChannelName();
    // The table resource of a channel name ("Configs/ChannelDefualtCfg" for unknown names).
    static std::string CfgPathFor(std::string_view channelName);

    // Loads the table; false when the resource is missing or bad.
    bool Init(const std::string& channelCfgPath);
    void Awake(int id, SceneObject* data);
};

class ChannelLink : public Component {
public:
    int ID = 0;
    Ref<SceneObject> Go;  // empty: the link's own object

    void OnCreate() override;
};

// The rating button: opens the channel's store address (Others "Key1") when tapped.
class RateOpenUrlScript : public Component, public IChannelLink {
public:
    Button* m_Btn = nullptr;
    std::string m_URL;

    void OnStart() override;
    void ChannelLink(const std::map<std::string, std::string>& obj) override;
    void onClickBtn();
};

}  // namespace escape::RZChannel
