#pragma once
// The level-name list: "Configs/NameCfg" read as a list of NameModel records
// when an AnalysisName component is created, kept for the run, and the
// display title of a level by its position in the list (the level's Order).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/name_model.h"

namespace escape {

class AnalysisName : public Component {
public:
    // The names in file order; empty until a component has read the table.
    static const std::vector<NameModel>& nameData();

    // "<id + 1> <name>" in the player's language: the name of the record at
    // list position `id` (not its `id` member). A position the list lacks
    // gives the number alone, logged, so a title never reads past the list.
    static std::string Language(int id);
    // The language code texts are chosen by: "zh-cn", "zh-hk", "jp", "ko" or
    // "en", from the run's system language on every read.
    static std::string LanguageCode();

    // Reads the table into nameData; a missing table logs "cunzai" and keeps
    // the list as it was, a malformed one empties it.
    static void Analysis();

    void OnCreate() override { Analysis(); }
};

// Registers the ads folder's classes for data (idempotent): the name list,
// the channel link, the rating button and the dialog manager.
void RegisterGameAdsTypes();

}  // namespace escape
