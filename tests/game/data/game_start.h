#pragma once
// One start of the game's data layer over a data folder that outlives it:
// the run, the audio layer's volumes (unless told otherwise), deferred
// execution and a small level table; the progress is VTUserDataManager.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/rz_execute_mgr.h"
#include "game/core/rz_schedule.h"
#include "game/data/level_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "save_test_support.h"

namespace escape::test_support {

// Five levels given out of order; "s5" (Order 2) is a locked-type level that
// only a forced unlock opens, "s4" leads to it.
inline constexpr const char* kLevels = R"([
  {"ID":"s3","Path":"Level3","Order":4,"AnswerID":3,"NextID":"s4"},
  {"ID":"s1","Path":"Level1","Order":1,"AnswerID":1,"NextID":"s2"},
  {"ID":"s5","Path":"Level5","Order":2,"AnswerID":5,"NextID":"","LockType":1},
  {"ID":"s2","Path":"Level2","Order":3,"AnswerID":2,"NextID":"s3"},
  {"ID":"s4","Path":"Level4","Order":5,"AnswerID":4,"NextID":"s5"}
])";

inline constexpr const char* kIdentifier = "com.rz.escape";

// The game configuration asset with the given unlock rule.
inline void WriteGameConfig(const std::filesystem::path& assets, int type, int openNum) {
    std::filesystem::create_directories(assets / "Resources");
    WriteFileText(assets / "Resources" / "VTConfig.json",
                  "{\"m_Type\":" + std::to_string(type) + ",\"m_OpenLevelNum\":" + std::to_string(openNum) + "}");
}

class GameStart {
public:
    GameStart(const TempFolder& assets, const TempFolder& data, bool withAudio = true)
        : GameStart(assets.Path(), data.Path(), withAudio) {}
    GameStart(const std::filesystem::path& assets, const std::filesystem::path& data, bool withAudio = true)
        : run_(Options(assets, data)) {
        if (withAudio) InstallGameAudioServices(run_);
        RZExecuteMgr::SP().Init(VTExecuteTag::TagMaxNum);
        auto text = std::make_shared<TextAsset>();
        text->path = "Configs/LevelCfg";
        text->text = kLevels;
        EXPECT_TRUE(LevelVoCfgMgr::SP().Init(text.get()));
    }
    VTUserDataManager& Users() { return VTUserDataManager::SP(); }
    RunContext& Run() { return run_; }
    // The frame's deferred-execution sweep.
    void Sweep() { RZSchedule::SP().Update(1.0f / 60); }
    bool SavePending() { return RZExecuteMgr::SP().IsPending(VTExecuteTag::SaveUserData); }

private:
    static RunOptions Options(const std::filesystem::path& assets, const std::filesystem::path& data) {
        RunOptions o;
        o.assetsDir = assets;
        o.dataDir = data;
        o.identifier = kIdentifier;
        return o;
    }
    RunContext run_;
};

}  // namespace escape::test_support
