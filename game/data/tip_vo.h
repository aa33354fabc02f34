/*
 * Maps each level's tip, in several languages, from JSON to a record that its table manager finds
 * by level ID.
 */
#pragma once
// The written tip of a level.
#include <string>
#include <string_view>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"
#include "game/data/lang_text.h"

namespace escape {

struct TipVo : ITabItemWith1Key<int> {
    int LevelID = 0;  // matches LevelVo::AnswerID
    LangTexts LangTxt;

    int GetKey1() const { return LevelID; }
    std::string GetLang(std::string_view lang) const { return PickLang(LangTxt, lang); }

    static constexpr auto JsonFields() {
        // The strings are the member names in the table's JSON; a field not listed here is not
        // filled.
        return json::Fields(json::Field("LevelID", &TipVo::LevelID), json::Field("LangTxt", &TipVo::LangTxt));
    }
};

class TipVoCfgMgr : public CCfg1KeyMgrTemplate<TipVoCfgMgr, int, TipVo> {};

}  // namespace escape
